// The page's figures in Debian's headless Chromium under SwiftShader (one
// machine's software rasteriser, no GPU): the time from opening the page to
// the main menu's scene (a fresh profile each time, so nothing is cached),
// and, while a `_4v4` match plays (map 0, level 22, the autopilot on the
// player's fighter), where a frame's time goes, over SECONDS (8) of the fight:
//
//   fps        the game's frames a second (emscripten's main loop ran)
//   raf        the page's animation frames a second (the browser's own rate)
//   frame ms   the main loop's call per frame: the game's simulation and its
//              WebGL calls, on the page's thread
//   draw ms    of that, the game's drawing (as the game measures it)
//   rest ms    the frame's interval beyond that call: the page's thread idle,
//              waiting for the browser to composite (SwiftShader rasterising
//              the frame's GL commands in the GPU process)
//   processor time a frame: what the browser's GPU process (SwiftShader, on
//              all its threads) and the page's own process used per frame
//
// for the sizes and quality levels in CASES (default: the page's own
// start at 1280x720 and 720x1280; `all` adds smaller canvases, a phone's
// density and every quality level). Each row names the canvas's backing size
// and the main loop's timing mode (raf N: every Nth animation frame).
// CASES=1280x720@1q0,360x640@2 picks rows by hand (q: the quality level).
import { chromium } from 'playwright-core';
import { readdirSync, readFileSync } from 'node:fs';
import { serve } from '../serve.mjs';

const site = process.argv[2] || 'build/web';
const rounds = Number(process.env.ROUNDS || 3);
const seconds = Number(process.env.SECONDS || 8);
const server = await serve(site, '127.0.0.1', 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox'] });

// Processor time (ms, every thread) the browser's processes of one kind have
// used so far: 'gpu-process' (SwiftShader rasterises there), 'renderer'
// (the page: its wasm and its WebGL calls). Linux's /proc; the kernel's 100 ticks a second.
function cpuMs(kind) {
  const root = process.pid;  // the browser runs under this script
  const parent = new Map();
  const kinds = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(d), { ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) });
      kinds.set(Number(d), readFileSync(`/proc/${d}/cmdline`, 'utf8'));
    } catch { /* gone meanwhile */ }
  }
  let ticks = 0;
  for (const [pid, p] of parent) {
    if (!kinds.get(pid).includes(`--type=${kind}`)) continue;
    let up = p.ppid;
    while (up > 1 && up !== root) up = parent.get(up)?.ppid ?? 0;
    if (up === root) ticks += p.ticks;
  }
  return ticks * 10;
}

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

// [width, height, device pixel ratio, quality level or null for the page's own]
const own = [[1280, 720, 1, null], [720, 1280, 1, null]];
const all = [...own, [640, 360, 1, null], [320, 180, 1, null], [360, 640, 2, null], [360, 640, 1, null],
             [1280, 720, 1, 0], [1280, 720, 1, 1], [1280, 720, 1, 2], [1280, 720, 1, 3]];
const byHand = (text) => text.split(',').map((c) => {
  const m = /^(\d+)x(\d+)(?:@(\d+))?(?:q(\d))?$/.exec(c);
  if (!m) throw new Error(`CASES: "${c}" is not WxH[@DPR][qN]`);
  return [Number(m[1]), Number(m[2]), Number(m[3] || 1), m[4] === undefined ? null : Number(m[4])];
});
const picked = !process.env.CASES ? own : process.env.CASES === 'all' ? all : byHand(process.env.CASES);
// REPEAT=N plays the whole list N times over, so the rows of one case are
// spread over the run like the others' (a busy machine slows them alike).
const cases = Array.from({ length: Number(process.env.REPEAT || 1) }, () => picked).flat();

for (let i = 0; i < rounds; ++i) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const { page, began } = await open(context, '?log');
  await until(page, /\[scene\] 1 .* active/, 60);
  console.log(`page load to main menu: ${((Date.now() - began) / 1000).toFixed(2)} s`);
  await context.close();
}

for (const [w, h, dpr, quality] of cases) {
  const context = await browser.newContext({ viewport: { width: w, height: h }, deviceScaleFactor: dpr });
  const { page } = await open(context, '?map=0&level=22&autopilot&seed=1&log');
  await until(page, /\[scene\] 3 .* active/, 60);
  if (quality !== null) await page.evaluate((q) => Module.ccall('rumble_set_quality', null, ['number'], [q]), quality);
  await until(page, /hit: /, 90);
  const cpuBefore = { gpu: cpuMs('gpu-process'), page: cpuMs('renderer') };
  const m = await page.evaluate((span) => new Promise((done) => {
    let frames = 0, rafs = 0, work = 0, draw = 0, began = 0;
    const start = performance.now();
    Module.preMainLoop = () => { began = performance.now(); };
    Module.postMainLoop = () => {
      ++frames;
      work += performance.now() - began;
      if (Module._rumble_last_draw_ms) draw += Module._rumble_last_draw_ms();  // an older build has none
    };
    const tick = (t) => {
      ++rafs;
      if (t - start < span) { requestAnimationFrame(tick); return; }
      const s = (t - start) / 1000;
      const c = document.getElementById('canvas');
      done({ s, frames, rafs, work, draw, backing: `${c.width}x${c.height}`,
             timing: Browser.mainLoop.timingMode === 1 ? `raf ${Browser.mainLoop.timingValue}` : `timeout ${Browser.mainLoop.timingValue}` });
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const gpuMs = (cpuMs('gpu-process') - cpuBefore.gpu) / m.frames, pageMs = (cpuMs('renderer') - cpuBefore.page) / m.frames;
  const fps = m.frames / m.s, interval = 1000 / fps, workMs = m.work / m.frames, drawMs = m.draw / m.frames;
  const ended = page.lines.some((l) => /victory|defeat/.test(l));
  console.log(`4v4 ${w}x${h}@${dpr} quality ${quality ?? 'own'} (canvas ${m.backing}, ${m.timing}): ` +
              `${fps.toFixed(1)} fps, raf ${(m.rafs / m.s).toFixed(1)}/s; frame ${workMs.toFixed(1)} ms ` +
              `(draw ${drawMs.toFixed(1)}), rest ${(interval - workMs).toFixed(1)} ms; processor time a frame: ` +
              `GPU process ${gpuMs.toFixed(0)} ms, the page's process ${pageMs.toFixed(0)} ms` +
              `${ended ? ' (the match ended meanwhile)' : ''}`);
  await context.close();
}
await browser.close();
server.close();
