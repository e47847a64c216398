// `make serve-web`: serves build/web/ over plain HTTP, with the types a
// browser insists on (application/wasm) and no caching, so a rebuilt page is
// the one a reload gets. HOST and PORT choose where (default 127.0.0.1:8080;
// HOST=0.0.0.0 lets a phone on the same network open it). Also imported by
// the page's tests, which serve on a free loopback port.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { networkInterfaces } from 'node:os';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

export function serve(root, host, port) {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      const file = normalize(join(base, path === '/' ? '/index.html' : path));
      if (!file.startsWith(base) || !(await stat(file)).isFile()) throw new Error('not found');
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store', 'Content-Length': body.length });
      res.end(body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build/web';
  const host = process.env.HOST || '127.0.0.1';
  const port = Number(process.env.PORT || 8080);
  await stat(join(root, 'index.html')).catch(() => {
    console.error(`serve-web: ${root}/index.html is missing: run make web first`);
    process.exit(1);
  });
  await serve(root, host, port);
  console.log(`serve-web: serving ${root} at http://${host === '0.0.0.0' ? 'localhost' : host}:${port}/`);
  if (host === '0.0.0.0')
    for (const list of Object.values(networkInterfaces()))
      for (const a of list) if (a.family === 'IPv4' && !a.internal) console.log(`serve-web: on this network: http://${a.address}:${port}/`);
  console.log('serve-web: Ctrl+C stops it');
}
