// Serves a folder on 127.0.0.1 as a plain static web server would: files by
// path, the types browsers need for WebAssembly, gzip when the browser asks
// for it. Usage: node web/serve.mjs FOLDER [PORT]; port 0 (the default) takes
// a free one. Prints "serving FOLDER at http://127.0.0.1:PORT/".
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.json': 'application/json', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
  '.manifest': 'application/json', '.plist': 'application/xml',
};

export function serve(folder, port = 0) {
  const root = resolve(folder);
  const gzipped = new Map();   // path -> { mtime, body }
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://127.0.0.1');
      let path = normalize(join(root, decodeURIComponent(url.pathname)));
      if (path !== root && !path.startsWith(root + sep)) { res.writeHead(403).end(); return; }
      let info = await stat(path).catch(() => null);
      if (info && info.isDirectory()) {
        path = join(path, 'index.html');
        info = await stat(path).catch(() => null);
      }
      if (!info || !info.isFile()) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n'); return; }
      const headers = { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      let body = await readFile(path);
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let cached = gzipped.get(path);
        if (!cached || cached.mtime !== info.mtimeMs) {
          cached = { mtime: info.mtimeMs, body: gzipSync(body, { level: 6 }) };
          gzipped.set(path, cached);
        }
        body = cached.body;
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(500, { 'Content-Type': 'text/plain' }).end(String(e) + '\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const folder = process.argv[2] || 'build-web';
  const { url } = await serve(folder, Number(process.argv[3] || 0));
  console.log(`serving ${folder} at ${url}`);
}
