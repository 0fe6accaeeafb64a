// What the browser tests and the page benchmark share: the browser, files
// read back from the page's file system, and pictures compared.
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

// Debian's Chromium, headless, with WebGL on the processor where there is no
// GPU; puppeteer-core from PUPPETEER_DIR never downloads a browser.
export async function launchChromium(puppeteerDir) {
  const puppeteer = createRequire(join(resolve(puppeteerDir), 'package.json'))('puppeteer-core');
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, protocolTimeout: 600000 });
}

export const readBase64 = (page, path) => page.evaluate((p) => {
  const bytes = Module.FS.readFile(p);
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(s);
}, path);

// Two PNGs (base64), decoded by the browser itself: the mean difference over
// every colour channel of every pixel (0..255) and the share of pixels off
// by more than 48 in some channel; { size } when the sizes differ.
export async function compareImages(page, pngA, pngB) {
  return page.evaluate(async (a, b) => {
    const load = async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height) return { size: `${x.width}x${x.height} vs ${y.width}x${y.height}` };
    let sum = 0, off = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(x.data[i + k] - y.data[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) ++off;
    }
    const pixels = x.width * x.height;
    return { mean: sum / (pixels * 3), off: off / pixels };
  }, pngA, pngB);
}
