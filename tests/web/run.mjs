// The browser build's tests: the page in Debian's Chromium, headless, driven
// through puppeteer-core. Run by ./web.sh test (./test.sh --web), which
// builds the page, a native brolt to compare with, and finds puppeteer-core.
//   node tests/web/run.mjs SITE NATIVE_BROLT PUPPETEER_DIR [OUT_DIR]
// SITE is build-web/, NATIVE_BROLT the native program (built with the same
// content), OUT_DIR where the screenshots go for a person to look at.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';
import { compareImages, launchChromium, readBase64 } from './kit.mjs';

const [site, nativeBrolt, puppeteerDir, outArg] = process.argv.slice(2);
if (!site || !nativeBrolt || !puppeteerDir) {
  console.error('usage: node tests/web/run.mjs SITE NATIVE_BROLT PUPPETEER_DIR [OUT_DIR]');
  process.exit(2);
}
const source = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const out = resolve(outArg || join(site, '..', 'web-test-shots'));
mkdirSync(out, { recursive: true });

// The title's frame in the page against the native headless one
// (compareImages). The browser draws with WebGL
// (its own filtering and blending), the native headless frame on the
// processor: edges of scaled pictures differ by a little, nothing else.
const kMaxMeanDifference = 3;
const kMaxOffPixels = 0.01;

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

function fail(message) { throw new Error(message); }

function runNative(args) {
  const r = spawnSync(nativeBrolt, args, { encoding: 'utf8' });
  if (r.status !== 0) fail(`native brolt ${args.join(' ')} failed (${r.status}): ${r.stderr}`);
  return r;
}

// One page of the game. files: {path: text} written before main runs;
// args: the command line after --res-dir and --data-dir.
async function openGame(context, { args = [], files = { '/test/.keep': '' }, viewport = { width: 1136, height: 640 }, beforeLoad } = {}) {
  const page = await context.newPage();
  const problems = [];
  const logs = [];
  page.on('console', (m) => {
    const text = m.text();
    logs.push(`${m.type()}: ${text}`);
    // The browser's own note that SDL plays sound through a ScriptProcessorNode is no fault of ours.
    if (m.type() === 'error') problems.push(`console error: ${text}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument((setup) => { window.broltTest = setup; }, { args, files });
  if (beforeLoad) await beforeLoad(page);
  await page.goto(server.url, { waitUntil: 'load' });
  return { page, problems, logs };
}

async function waitForEnd(page, timeout = 180000) {
  await page.waitForFunction(() => window.Module && Module.broltPage.exitCode !== null, { timeout, polling: 200 });
  // What the last frame stored reaches IndexedDB too.
  await page.waitForFunction(() => !Module.broltPage.syncPending(), { timeout: 10000, polling: 50 });
  return page.evaluate(() => Module.broltPage.exitCode);
}

const readText = (page, path) => page.evaluate((p) => Module.FS.readFile(p, { encoding: 'utf8' }), path);
const traceLines = (text) => text.trim().split('\n').map((l) => JSON.parse(l));

async function framesSoFar(page, path) {
  return page.evaluate((p) => {
    try { return Module.FS.readFile(p, { encoding: 'utf8' }).split('\n').length - 1; } catch (e) { return 0; }
  }, path);
}

async function waitForFrame(page, path, frame) {
  await page.waitForFunction((p, f) => {
    try { return Module.FS.readFile(p, { encoding: 'utf8' }).split('\n').length - 1 >= f; } catch (e) { return false; }
  }, { timeout: 60000, polling: 50 }, path, frame);
}

function expectClean(game) {
  if (game.problems.length) fail(game.problems.join('\n'));
}

const scratch = mkdtempSync(join(tmpdir(), 'brolt-web-test-'));
const replayScript = readFileSync(join(source, 'content/replays/2.txt'), 'utf8');
const replayFrames = Number(/^# frames (\d+)$/m.exec(replayScript)[1]);

test('the page loads without an error and draws the title as the native program does', async (browser) => {
  const context = await browser.createBrowserContext();
  const frame = 90;
  const game = await openGame(context, { args: ['--frames', String(frame), '--screenshot', `${frame}:/test/title.png`] });
  if (await waitForEnd(game.page) !== 0) fail('the run did not end with 0:\n' + game.logs.join('\n'));
  expectClean(game);
  const web = await readBase64(game.page, '/test/title.png');
  writeFileSync(join(out, 'title-web.png'), Buffer.from(web, 'base64'));
  const nativePng = join(out, 'title-native.png');
  runNative(['--headless', '--data-dir', join(scratch, 'title'), '--frames', String(frame), '--screenshot', `${frame}:${nativePng}`]);
  const d = await compareImages(game.page, web, readFileSync(nativePng).toString('base64'));
  if (d.size) fail('the frames differ in size: ' + d.size);
  console.log(`    title frame ${frame}: mean difference ${d.mean.toFixed(2)}, pixels off ${(d.off * 100).toFixed(2)}%`);
  if (d.mean > kMaxMeanDifference || d.off > kMaxOffPixels)
    fail(`the page's title differs from the native one: mean ${d.mean}, off ${d.off}`);
  await context.close();
});

test('a recorded run wins level 2 in the page with the native trace, frame for frame; a reload finds level 3 open', async (browser) => {
  const context = await browser.createBrowserContext();
  const args = ['--start', 'play:2', '--input', '/test/2.txt', '--trace', '/test/trace.jsonl', '--frames', String(replayFrames)];
  const shots = ['--screenshot', '600:/test/level.png', '--screenshot', `${replayFrames}:/test/result.png`];
  const game = await openGame(context, { args: [...args, ...shots], files: { '/test/2.txt': replayScript } });
  if (await waitForEnd(game.page) !== 0) fail('the replay did not end with 0:\n' + game.logs.join('\n'));
  expectClean(game);
  const web = await readText(game.page, '/test/trace.jsonl');
  const nativeTrace = join(scratch, 'native2.jsonl');
  writeFileSync(join(scratch, '2.txt'), replayScript);
  runNative(['--headless', '--data-dir', join(scratch, 'replay'), ...args.slice(0, 2), '--input', join(scratch, '2.txt'),
             '--trace', nativeTrace, '--frames', String(replayFrames)]);
  const a = web.split('\n'), b = readFileSync(nativeTrace, 'utf8').split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); ++i)
    if (a[i] !== b[i]) fail(`the traces part at line ${i + 1}:\n  page:   ${a[i]}\n  native: ${b[i]}`);
  if (!web.includes('"store:reach_level_num=3"')) fail('the run did not open level 3');
  for (const name of ['level', 'result'])
    writeFileSync(join(out, `level2-${name}.png`), Buffer.from(await readBase64(game.page, `/test/${name}.png`), 'base64'));
  await game.page.close();

  // The same browser profile, a new page: the store comes back from IndexedDB.
  const again = await openGame(context, { args: ['--print-store'] });
  await again.page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  const store = again.logs.join('\n');
  if (!/reach_level_num=3\b/.test(store)) fail('after the reload the store holds no level 3:\n' + store);
  expectClean(again);
  await again.page.close();
  const select = await openGame(context, { args: ['--start', 'select', '--frames', '120', '--screenshot', '120:/test/select.png'],
                                           viewport: { width: 844, height: 390 } });
  await waitForEnd(select.page);
  writeFileSync(join(out, 'select-after-win-844x390.png'), Buffer.from(await readBase64(select.page, '/test/select.png'), 'base64'));
  expectClean(select);
  await context.close();
});

// Design units to page pixels at 1136 x 640, where they are the same but for y.
const touchPoint = (id, x, y) => ({ x, y: 640 - y, id, radiusX: 4, radiusY: 4, force: 1 });

test('two fingers at once move the hero right and make it jump', async (browser) => {
  const context = await browser.createBrowserContext();
  const trace = '/test/touch.jsonl';
  const game = await openGame(context, { args: ['--start', 'play:2', '--trace', trace, '--frames', '400'] });
  const cdp = await game.page.createCDPSession();
  await waitForFrame(game.page, trace, 60);
  const right = touchPoint(1, 310, 90), jump = touchPoint(2, 1000, 110);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [right] });
  await waitForFrame(game.page, trace, 80);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [right, jump] });
  await waitForFrame(game.page, trace, 110);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitForEnd(game.page);
  expectClean(game);
  const frames = traceLines(await readText(game.page, trace));
  const hero = frames.filter((f) => f.hero);
  const start = hero.find((f) => f.frame === 60).hero;
  const risingRight = hero.filter((f) => f.hero.vx > 0 && f.hero.vy > 0 && !f.hero.onGround);
  if (!risingRight.length) fail('the hero never rose while running right');
  const jumps = frames.filter((f) => f.events.includes('sound:Jump Small'));
  if (!jumps.length) fail('no jump sound');
  const last = hero[hero.length - 1].hero;
  if (!(last.x > start.x + 100)) fail(`the hero moved from ${start.x} to ${last.x} only`);
  console.log(`    hero from x ${start.x} to ${last.x}; rising while running right in ${risingRight.length} frames`);
  await context.close();
});

test('the mouse presses the Play button of the title; held keys run the hero', async (browser) => {
  const context = await browser.createBrowserContext();
  const title = await openGame(context, { args: ['--trace', '/test/mouse.jsonl'] });
  await waitForFrame(title.page, '/test/mouse.jsonl', 90);
  await title.page.mouse.click(568, 405);   // the title's Play button
  await title.page.waitForFunction(() => Module.FS.readFile('/test/mouse.jsonl', { encoding: 'utf8' }).includes('"scene":"LevelSelectScene"'),
                                   { timeout: 20000, polling: 100 });
  expectClean(title);
  await title.page.close();
  const trace = '/test/keys.jsonl';
  const play = await openGame(context, { args: ['--start', 'play:2', '--trace', trace] });
  await waitForFrame(play.page, trace, 60);
  await play.page.keyboard.down('ArrowRight');
  const before = await framesSoFar(play.page, trace);
  await waitForFrame(play.page, trace, before + 60);
  await play.page.keyboard.up('ArrowRight');
  const hero = traceLines(await readText(play.page, trace)).filter((f) => f.hero).map((f) => f.hero);
  if (!(hero[hero.length - 1].x > hero[0].x + 100)) fail(`the hero went from ${hero[0].x} to ${hero[hero.length - 1].x} only`);
  expectClean(play);
  await context.close();
});

test('the game keeps running, filling the page, while the window is resized', async (browser) => {
  const context = await browser.createBrowserContext();
  const trace = '/test/resize.jsonl';
  const game = await openGame(context, { args: ['--trace', trace] });
  await waitForFrame(game.page, trace, 30);
  for (const [i, size] of [[844, 390], [1280, 720], [800, 600], [1136, 640]].entries()) {
    await game.page.setViewport({ width: size[0], height: size[1] });
    const before = await framesSoFar(game.page, trace);
    await waitForFrame(game.page, trace, before + 30);
    const canvas = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height, devicePixelRatio]);
    if (canvas[0] !== Math.round(size[0] * canvas[2]) || canvas[1] !== Math.round(size[1] * canvas[2]))
      fail(`at ${size.join('x')} the canvas is ${canvas[0]}x${canvas[1]}`);
    await game.page.screenshot({ path: join(out, `title-${i}-${size.join('x')}.png`) });
  }
  expectClean(game);
  await context.close();
});

test('sound waits for the first key, then plays', async (browser) => {
  const context = await browser.createBrowserContext();
  const trace = '/test/sound.jsonl';
  // Headless Chromium lets every page play at once (and the test's own
  // calls count as gestures); a browser's rule is that sound starts only
  // after the player's first key, click or touch.
  const gestureRule = () => {
    let gesture = false;
    for (const type of ['keydown', 'mousedown', 'pointerdown', 'touchend'])
      window.addEventListener(type, (e) => { gesture = gesture || e.isTrusted; }, true);
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...a) {
        super(...a);
        if (!gesture) this.suspend();
      }
      resume() {
        return gesture ? super.resume() : Promise.reject(new DOMException('no gesture yet', 'NotAllowedError'));
      }
    };
  };
  const game = await openGame(context, { args: ['--trace', trace], beforeLoad: (page) => page.evaluateOnNewDocument(gestureRule) });
  await waitForFrame(game.page, trace, 30);
  const state = () => game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  if (await state() !== 'suspended') fail(`before any key the sound is ${await state()}`);
  await game.page.keyboard.press('KeyQ');
  await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
  const events = traceLines(await readText(game.page, trace)).flatMap((f) => f.events);
  if (!events.some((e) => e.startsWith('music:'))) fail('the title started no music');
  expectClean(game);
  await context.close();
});

test('a phone held upright is asked to turn; in landscape the game fills the screen', async (browser) => {
  const context = await browser.createBrowserContext();
  const game = await openGame(context, { args: ['--start', 'play:2'], viewport: { width: 390, height: 844, isMobile: true, hasTouch: true } });
  await game.page.waitForFunction(() => window.Module && Module.broltPage.firstFrameAt !== null, { timeout: 60000 });
  const cardShown = () => game.page.evaluate(() => !document.getElementById('turn').hidden);
  if (!await cardShown()) fail('no "turn your phone" card in portrait');
  await game.page.screenshot({ path: join(out, 'phone-portrait-390x844.png') });
  await game.page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true });
  await game.page.waitForFunction(() => document.getElementById('turn').hidden, { timeout: 5000 });
  await new Promise((r) => setTimeout(r, 500));
  await game.page.screenshot({ path: join(out, 'phone-landscape-844x390.png') });
  expectClean(game);
  await context.close();
});

test('a content update from another server is refused with one line, and the game plays on', async (browser) => {
  const context = await browser.createBrowserContext();
  const trace = '/test/update.jsonl';
  const game = await openGame(context, { args: ['--update-assets', '--trace', trace, '--frames', '240'] });
  if (await waitForEnd(game.page) !== 0) fail('the run did not end with 0:\n' + game.logs.join('\n'));
  expectClean(game);
  const lines = game.logs.filter((l) => l.includes("fetches only from the page's own server; "));
  if (lines.length !== 1) fail(`${lines.length} lines about the page's own server:\n${game.logs.join('\n')}`);
  if ((await framesSoFar(game.page, trace)) !== 240) fail('the run did not play its 240 frames');
  await context.close();
});

test('without storage the game plays on in memory and says so once', async (browser) => {
  const context = await browser.createBrowserContext();
  const trace = '/test/nostore.jsonl';
  const game = await openGame(context, {
    args: ['--trace', trace, '--frames', '60'],
    beforeLoad: (page) => page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () { throw new DOMException('refused by the test', 'SecurityError'); };
    }),
  });
  if (await waitForEnd(game.page) !== 0) fail('the run did not end with 0');
  expectClean(game);
  const notes = game.logs.filter((l) => l.includes('keeps no saved progress'));
  if (notes.length !== 1) fail(`${notes.length} notices:\n${game.logs.join('\n')}`);
  if (await game.page.evaluate(() => Module.broltPage.storageKept())) fail('the page thinks storage works');
  if ((await framesSoFar(game.page, trace)) !== 60) fail('the run did not play its 60 frames');
  await context.close();
});

const server = await serve(site);
const browser = await launchChromium(puppeteerDir);
let failed = 0;
for (const t of tests) {
  const started = Date.now();
  try {
    await t.fn(browser);
    console.log(`ok    ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${t.name}\n      ${String(e.message || e).split('\n').join('\n      ')}`);
  }
}
await browser.close();
server.server.close();
rmSync(scratch, { recursive: true, force: true });
console.log(failed ? 'browser tests FAILED' : `browser tests passed; screenshots in ${out}`);
process.exit(failed ? 1 : 0);
