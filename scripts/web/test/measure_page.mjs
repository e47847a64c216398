// The page's figures in Debian's headless Chromium under SwiftShader (one
// machine's software rasteriser, no GPU): the time from opening the page to
// the main menu's scene (a fresh profile each time, so nothing is cached),
// and the frames per second the page draws while a `_4v4` match plays
// (map 0, level 22, the autopilot on the player's fighter), counted by the
// page's own animation frames over ten seconds of the fight.
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const site = process.argv[2] || 'build/web';
const rounds = Number(process.env.ROUNDS || 3);
const server = await serve(site, '127.0.0.1', 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox'] });

async function until(page, pattern, seconds) {
  const end = Date.now() + seconds * 1000;
  while (!page.lines.some((l) => pattern.test(l))) {
    if (Date.now() > end) throw new Error(`no ${pattern} in ${seconds} s`);
    await page.waitForTimeout(20);
  }
}
async function open(context, query) {
  const page = await context.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  const began = Date.now();
  await page.goto(`${origin}/${query}`);
  return { page, began };
}

for (let i = 0; i < rounds; ++i) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const { page, began } = await open(context, '?log');
  await until(page, /\[scene\] 1 .* active/, 60);
  console.log(`page load to main menu: ${((Date.now() - began) / 1000).toFixed(2)} s`);
  await context.close();
}
for (const [w, h] of [[1280, 720], [720, 1280]]) {
  const context = await browser.newContext({ viewport: { width: w, height: h } });
  const { page } = await open(context, '?map=0&level=22&autopilot&seed=1&log');
  await until(page, /\[scene\] 3 .* active/, 60);
  await until(page, /hit: /, 60);
  const fps = await page.evaluate(() => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const tick = (t) => { ++frames; if (t - start < 10000) requestAnimationFrame(tick); else done(frames * 1000 / (t - start)); };
    requestAnimationFrame(tick);
  }));
  const ended = page.lines.some((l) => /victory|defeat/.test(l));
  console.log(`4v4 in the page at ${w}x${h}: ${fps.toFixed(1)} frames a second over 10 s${ended ? ' (the match ended meanwhile)' : ''}`);
  await context.close();
}
await browser.close();
server.close();
