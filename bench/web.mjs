// The browser build's figures, in Debian's Chromium, headless, on this
// machine; run by ./web.sh bench. Targets:
//   page load to the first drawn title frame, served from 127.0.0.1   < 3 s
//   a frame of level 37 along its recorded run (step and drawing,
//   waited for until WebGL has finished it)                           < 8 ms
//   the download (wasm, js and content, gzip as a static server sends) < 20 MB
// and level 37's picture at one frame against the native window's.
//   node bench/web.mjs SITE NATIVE_BROLT PUPPETEER_DIR
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve } from '../web/serve.mjs';
import { compareImages, launchChromium, readBase64 } from '../tests/web/kit.mjs';

const [site, nativeBrolt, puppeteerDir] = process.argv.slice(2);
const source = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const scratch = mkdtempSync(join(tmpdir(), 'brolt-web-bench-'));
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const percentile = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const verdict = (ok) => (ok ? 'within target' : 'OVER TARGET');

// The download.
let raw = 0, gzipped = 0;
for (const name of readdirSync(site)) {
  const body = readFileSync(join(site, name));
  raw += body.length;
  gzipped += gzipSync(body, { level: 6 }).length;
}
const mb = (n) => (n / 1e6).toFixed(1) + ' MB';
console.log(`download: ${mb(gzipped)} gzip (${mb(raw)} as files): ${verdict(gzipped < 20e6)}`);

const server = await serve(site);
const browser = await launchChromium(puppeteerDir);

async function open(setup, viewport = { width: 1136, height: 640 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument((s) => { window.broltTest = s; }, setup);
  return { context, page };
}

// Page load to the first title frame: fresh profiles, nothing cached.
const loads = [];
for (let i = 0; i < 5; ++i) {
  const { context, page } = await open({});
  await page.goto(server.url);
  await page.waitForFunction(() => window.Module && Module.broltPage.firstFrameAt !== null, { timeout: 60000, polling: 20 });
  loads.push(await page.evaluate(() => Module.broltPage.firstFrameAt));
  await context.close();
}
console.log(`page load to the first title frame: median ${median(loads).toFixed(0)} ms, slowest ${Math.max(...loads).toFixed(0)} ms ` +
            `of ${loads.length}: ${verdict(median(loads) < 3000)}`);

// Level 37 along its run: every page frame timed from the start of the
// game's callback to WebGL's finish of what it drew.
const script = readFileSync(join(source, 'content/replays/37.txt'), 'utf8');
const frames = Number(/^# frames (\d+)$/m.exec(script)[1]);
const shotFrame = 600;
const { context, page } = await open({
  files: { '/test/37.txt': script },
  args: ['--start', 'play:37', '--input', '/test/37.txt', '--frames', String(frames), '--screenshot', `${shotFrame}:/test/37.png`],
});
await page.evaluateOnNewDocument(() => {
  window.broltFrameTimes = [];
  let started = 0;
  const hook = () => {
    if (!window.Module) return setTimeout(hook, 0);
    Module.preMainLoop = () => { started = performance.now(); };
    Module.postMainLoop = () => {
      if (Module.ctx) Module.ctx.finish();
      window.broltFrameTimes.push(performance.now() - started);
    };
  };
  hook();
});
await page.goto(server.url);
await page.waitForFunction(() => window.Module && Module.broltPage.exitCode !== null, { timeout: 300000, polling: 500 });
const times = (await page.evaluate(() => window.broltFrameTimes)).slice(60);   // after the level's pictures are up
const mean = times.reduce((a, b) => a + b, 0) / times.length;
console.log(`level 37, ${times.length} page frames along its run: median ${median(times).toFixed(2)} ms, mean ${mean.toFixed(2)} ms, ` +
            `95th percentile ${percentile(times, 0.95).toFixed(2)} ms, slowest ${Math.max(...times).toFixed(2)} ms: ` +
            `${verdict(median(times) < 8)}`);

// The same frame in the native window (under Xvfb when there is no display).
const webShot = await readBase64(page, '/test/37.png');
const nativeShot = join(scratch, '37.png');
const replay = join(scratch, '37.txt');
writeFileSync(replay, script);
const nativeArgs = ['--data-dir', join(scratch, 'data'), '--start', 'play:37', '--input', replay, '--frames', String(shotFrame),
                    '--screenshot', `${shotFrame}:${nativeShot}`, '--mute'];
const run = process.env.DISPLAY ? spawnSync(nativeBrolt, nativeArgs, { encoding: 'utf8' })
                                : spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x800x24', nativeBrolt, ...nativeArgs], { encoding: 'utf8' });
if (run.status !== 0) {
  console.log(`the native window's run failed: ${run.stderr}`);
} else {
  const d = await compareImages(page, webShot, readFileSync(nativeShot).toString('base64'));
  console.log(!d.size ? `level 37 frame ${shotFrame}, page against the native window: mean difference ${d.mean.toFixed(2)} of 255, ` +
                  `${(d.off * 100).toFixed(2)}% of pixels off by more than 48`
                : 'level 37: the page and the native window drew frames of different sizes');
}
await context.close();
await browser.close();
server.server.close();
rmSync(scratch, { recursive: true, force: true });
