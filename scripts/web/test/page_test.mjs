// `make web-test`: the browser build's page in Debian's headless Chromium
// (SwiftShader's WebGL 2, driven by playwright-core), as a person meets it:
// the splash and the main menu draw, a mouse click and a finger's tap reach
// the game's buttons, a thumb on the on-screen stick moves the player's
// fighter the way it pushes, the match's sound reaches the page's audio once
// a touch has let it play, the page's loop keeps to its animation frames at
// every quality level, an autopilot match plays to its end in the page, what
// the match paid is still saved after a reload, a second tab on the same save
// is refused with a message, and a browser without WebGL 2 is told so.
// SHOTS=folder also writes the page's screenshots there (landscape and
// portrait, the menu and a match) for the docs.
import { chromium } from 'playwright-core';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../serve.mjs';
import { decodePng, pictureFigures } from './png.mjs';

const site = process.argv[2] || 'build/web';
const shots = process.env.SHOTS || '';
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
if (shots) mkdirSync(shots, { recursive: true });

const server = await serve(site, '127.0.0.1', 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  // SwiftShader draws WebGL 2 without a GPU; root needs no sandbox.
  // The browser's own autoplay rule holds: sound waits for a first touch or click.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox'],
});

const results = [];
async function check(name, body) {
  const began = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`web-test: ok      ${name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push(false);
    console.log(`web-test: FAILED  ${name}: ${e.message}`);
  }
}

// A page whose game lines (the log's, with --log) are kept in order.
async function open(context, query) {
  const page = await context.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('page error: ' + e.message));
  page.opened = Date.now();
  await page.goto(`${origin}/${query}`);
  return page;
}

async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const found = await test();
    if (found) return found;
    if (Date.now() > until) {
      const tail = page.lines.slice(-8).join(' | ');
      throw new Error(`${what} did not come in ${seconds} s (last lines: ${tail})`);
    }
    await page.waitForTimeout(100);
  }
}
const waitLine = (page, pattern, seconds) =>
  waitFor(page, `a line like ${pattern}`, async () => page.lines.find((l) => pattern.test(l)), seconds);
const waitScene = (page, index, seconds = 60) => waitLine(page, new RegExp(`\\[scene\\] ${index} .* active`), seconds);
const state = (page) => page.evaluate(() => window.rumblePage.state);

async function picture(page, name) {
  const png = await page.screenshot();
  if (shots && name) writeFileSync(join(shots, name), png);
  return pictureFigures(decodePng(png));
}

// Where a person taps to press the object, in the page's CSS pixels.
async function pressPoint(page, path) {
  const answer = await page.evaluate((p) => {
    const text = Module.ccall('rumble_press_point', 'string', ['string'], [p]);
    const c = document.getElementById('canvas');
    return { text, sx: c.clientWidth / c.width, sy: c.clientHeight / c.height };
  }, path);
  if (answer.text.startsWith('no:')) throw new Error(answer.text);
  const [x, y] = answer.text.split(' ').map(Number);
  return { x: x * answer.sx, y: y * answer.sy };
}
// Presses the object as a person would, once it is there to be pressed.
async function press(page, path, how, seconds = 20) {
  let why = '';
  const at = await waitFor(page, `${path} to be pressable`, async () => {
    try { return await pressPoint(page, path); } catch (e) { why = e.message; return null; }
  }, seconds).catch((e) => { throw new Error(`${e.message}: ${why}`); });
  if (how === 'tap') await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
}
// A first start may also show the daily reward box over the name box; the
// player closes it first.
async function closeDailyBox(page, how) {
  await press(page, 'Canvas/DailyRewardBox/Box/CloseBtn', how, 6).catch(() => {});
}
// A thumb on the on-screen stick, as a phone's touch screen reports it:
// down on the stick's middle, slid out to the push (x, y: -1..1, up
// positive) over a few moves, held there, lifted.
async function holdStick(page, x, y, seconds) {
  const point = async (px, py) => {
    const text = await page.evaluate(([a, b]) => Module.ccall('rumble_stick_point', 'string', ['number', 'number'], [a, b]), [px, py]);
    if (text.startsWith('no:')) throw new Error(text);
    const c = await page.evaluate(() => { const c = document.getElementById('canvas'); return { sx: c.clientWidth / c.width, sy: c.clientHeight / c.height }; });
    const [cx, cy] = text.split(' ').map(Number);
    return { x: cx * c.sx, y: cy * c.sy, id: 1 };
  };
  // A full-screen ad may be over the stick a moment: the thumb waits, as a person's does.
  let why = '';
  const down = await waitFor(page, 'the stick to be free', async () => {
    try { return await point(0, 0); } catch (e) { why = e.message; return null; }
  }, 10).catch((e) => { throw new Error(`${e.message}: ${why}`); });
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [down]);
  for (const f of [0.25, 0.5, 0.75, 1]) {
    await page.waitForTimeout(40);
    await touch('touchMove', [await point(x * f, y * f)]);
  }
  await page.waitForTimeout(seconds * 1000);
  await touch('touchEnd', []);
  await cdp.detach();
}
// The player's fighter on the ground and the camera's ways, or null while there is none.
async function playerGround(page) {
  const text = await page.evaluate(() => Module.ccall('rumble_player_ground', 'string', [], []));
  if (text.startsWith('no:')) return null;
  const [x, z, rx, rz, ax, az] = text.split(' ').map(Number);
  return { x, z, right: [rx, rz], ahead: [ax, az] };
}
// What the game sends out (its output device and the named sounds playing)
// and what the page's audio does with it: SDL's AudioContext, its state, and
// the loudest sample of what SDL handed it lately (a tap on SDL's own node).
async function sound(page) {
  return page.evaluate(() => {
    const [device, names] = Module.ccall('rumble_sounds', 'string', [], []).split('|');
    const sdl = Module.SDL2 || {};
    const context = sdl.audioContext;
    const node = sdl.audio && sdl.audio.scriptProcessorNode;
    let loudest = 0;
    if (context && node) {
      if (!window.rumbleTap) {
        window.rumbleTap = context.createAnalyser();
        window.rumbleTap.fftSize = 2048;
        node.connect(window.rumbleTap);
      }
      const samples = new Float32Array(window.rumbleTap.fftSize);
      window.rumbleTap.getFloatTimeDomainData(samples);
      for (const v of samples) loudest = Math.max(loudest, Math.abs(v));
    }
    return { device, names: (names || '').trim().split(' ').filter(Boolean), context: context ? context.state : 'none', loudest };
  });
}
const savedInt = (page, key) => page.evaluate((k) => Module.ccall('rumble_saved_int', 'number', ['string', 'number'], [k, -1]), key);

const landscape = await browser.newContext({ viewport: { width: 1280, height: 720 } });
let menuPage = null;

await check('the splash and then the main menu draw', async () => {
  menuPage = await open(landscape, '?log');
  await waitScene(menuPage, 0);
  await menuPage.waitForTimeout(400);
  const splash = await picture(menuPage, '');
  if (splash.colours < 3 || splash.flatShare > 0.995)
    throw new Error(`the splash is one flat colour (${splash.colours} colours, ${(splash.flatShare * 100).toFixed(1)} % flat)`);
  await waitScene(menuPage, 1);
  const loaded = Date.now() - menuPage.opened;
  await menuPage.waitForTimeout(1500);
  const menu = await picture(menuPage, '');
  if (menu.colours < 40 || menu.flatShare > 0.8)
    throw new Error(`the menu looks empty (${menu.colours} colours, ${(menu.flatShare * 100).toFixed(1)} % one colour)`);
  console.log(`web-test: page load to main menu ${(loaded / 1000).toFixed(2)} s; menu ${menu.colours} colours`);
});

await check('a second tab on the same save is refused with a message', async () => {
  const second = await open(landscape, '');
  await waitFor(second, 'the refusal', async () => (await state(second)) === 'refused', 20);
  const text = await second.textContent('#message');
  if (!/another tab/.test(text)) throw new Error(`the message says "${text}"`);
  await second.close();
});

await check('mouse clicks reach the game: the name box closes, Play opens the maps', async () => {
  try {
    // A first start offers the player's name; this player closes the box.
    await closeDailyBox(menuPage, 'click');
    await press(menuPage, 'Canvas/ChangenameBox/Box/CloseBtn', 'click');
    if (shots) {
      await menuPage.waitForTimeout(1000);
      await picture(menuPage, 'web-menu-landscape.png');
    }
    await press(menuPage, 'Canvas/MainMenuPanel/PlayBtn', 'click');
    await waitScene(menuPage, 2, 20);
  } finally {
    await menuPage.close();  // one tab at a time on a save
  }
});

const phone = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
                                         hasTouch: true, isMobile: true });

await check('fingers reach the game on a phone held upright: the name box closes, Play opens the maps', async () => {
  const page = await open(phone, '?log');
  try {
    await waitScene(page, 1);
    await closeDailyBox(page, 'tap');
    await press(page, 'Canvas/ChangenameBox/Box/CloseBtn', 'tap');
    await page.waitForTimeout(1000);
    const menu = await picture(page, 'web-menu-portrait.png');
    if (menu.colours < 40 || menu.flatShare > 0.8) throw new Error(`the portrait menu looks empty (${menu.colours} colours)`);
    await press(page, 'Canvas/MainMenuPanel/PlayBtn', 'tap');
    await waitScene(page, 2, 20);
  } finally {
    await page.close();  // one tab at a time on a save
  }
});

await check('in a match on a phone: a thumb on the stick moves the fighter the way it is pushed, the sound plays once touched, ' +
            'the loop keeps to the animation frames at every quality level', async () => {
  // No ad fills: the opening's full-screen ad would cover the stick.
  const page = await open(phone, '?map=0&level=0&seed=1&ads=nofill&log');
  try {
    await waitScene(page, 3);
    const start = await waitFor(page, 'the player\'s fighter and the stick', async () => {
      const ground = await playerGround(page);
      const stick = await page.evaluate(() => Module.ccall('rumble_stick_point', 'string', ['number', 'number'], [0, 0]));
      return ground && !stick.startsWith('no:') ? ground : null;
    }, 30);
    // SDL's audio opened on the page's AudioContext, which a phone's
    // browser holds until the first touch.
    const quiet = await sound(page);
    if (!/^SDL /.test(quiet.device) || quiet.context !== 'suspended')
      throw new Error(`before any touch the game's sound goes to "${quiet.device}" and the page's audio is ${quiet.context}`);
    // Right, then up: along the camera's right, then its ahead, on the ground.
    let from = start;
    for (const [x, y, way] of [[1, 0, 'right'], [0, 1, 'ahead']]) {
      await holdStick(page, x, y, 1.2);
      const to = await playerGround(page);
      if (!to) throw new Error('the player\'s fighter went away');
      const along = way === 'right' ? from.right : from.ahead, across = way === 'right' ? from.ahead : from.right;
      const dx = to.x - from.x, dz = to.z - from.z;
      const went = dx * along[0] + dz * along[1], aside = dx * across[0] + dz * across[1];
      if (!(went > 0.5 && went > 2 * Math.abs(aside)))
        throw new Error(`pushed ${way}, the fighter went ${went.toFixed(2)} m that way and ${aside.toFixed(2)} m across`);
      console.log(`web-test: the stick pushed ${way}: the fighter went ${went.toFixed(2)} m that way, ${aside.toFixed(2)} m across`);
      from = to;
    }
    // The touch resumed the page's audio, and the match's tune reaches it.
    const heard = await waitFor(page, 'the match\'s sound in the page', async () => {
      const s = await sound(page);
      return s.context === 'running' && s.names.includes('Game') && s.loudest > 0.001 ? s : null;
    }, 10).catch(async (e) => { const s = await sound(page); throw new Error(`${e.message}: ${JSON.stringify(s)}`); });
    console.log(`web-test: sound: ${heard.device}, playing ${heard.names.join(' ')}, the page's audio ${heard.context}, loudest sample ${heard.loudest.toFixed(3)}`);
    // Quality Low holds no frame back for the display's refresh; in the page
    // the loop stays on the animation frames all the same, at every level.
    for (const level of [0, 1, 2, 3]) {
      await page.evaluate((q) => Module.ccall('rumble_set_quality', null, ['number'], [q]), level);
      await page.waitForTimeout(250);
      const [mode, every] = await page.evaluate(() => [Browser.mainLoop.timingMode, Browser.mainLoop.timingValue]);
      if (mode !== 1 || every !== 1)
        throw new Error(`at quality level ${level} the page's loop runs on ${mode === 1 ? `every ${every}th animation frame` : 'timeouts'}`);
    }
  } finally {
    await page.close();
  }
});

if (shots) {
  await check('a 4v4 upright is drawn for the docs', async () => {
    const match = await open(phone, '?map=0&level=22&autopilot&seed=1&log');
    await waitScene(match, 3);
    await waitLine(match, /hit: /, 60);
    await match.waitForTimeout(300);
    await picture(match, 'web-match-portrait.png');
    await match.close();
  });
}
await phone.close();

await check('an autopilot match ends in the page, and what it paid survives a reload', async () => {
  const page = await open(landscape, '?map=0&level=0&autopilot&fixed-frame&seed=1&hash&log');
  await waitScene(page, 3);
  const before = await savedInt(page, 'Coins');
  if (shots) {
    await waitLine(page, /hit: /, 60);
    await page.waitForTimeout(300);
    await picture(page, 'web-match-landscape.png');
  }
  await waitFor(page, 'the end of the match', async () => (await state(page)) === 'ended', 240);
  const code = await page.evaluate(() => window.rumblePage.exitCode);
  const outcome = page.lines.find((l) => /^outcome /.test(l));
  const hash = page.lines.find((l) => /^hash /.test(l));
  if (code !== 0 || !outcome || !hash) throw new Error(`the run ended with ${code}, ${outcome}, ${hash}`);
  console.log(`web-test: in the page: ${outcome}, ${hash}`);
  await waitFor(page, 'the save written through', async () => page.evaluate(() => !Module.rumbleSaves.pending), 20);
  page.lines = [];
  await page.goto(`${origin}/?log`);
  await waitScene(page, 1);
  const after = await savedInt(page, 'Coins');
  if (!(after > before)) throw new Error(`Coins was ${before} before the match and is ${after} after the reload`);
  console.log(`web-test: Coins ${before} before the match, ${after} after the reload`);
  await page.close();
});

await check('a browser without WebGL 2 is told so', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  await context.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
    };
  });
  const page = await open(context, '');
  await waitFor(page, 'the message', async () => (await state(page)) === 'no-webgl2', 10);
  const text = await page.textContent('#message');
  if (!/WebGL 2/.test(text)) throw new Error(`the message says "${text}"`);
  await context.close();
});

await browser.close();
server.close();
const passed = results.filter(Boolean).length;
console.log(`web-test: ${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
