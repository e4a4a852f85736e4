#!/usr/bin/env node
// Serves the browser build's site folder on 127.0.0.1 as a real site is:
// the right types (application/wasm for the game), the build's brotli or
// gzip copy of a file (FILE.br, FILE.gz) by the request's Accept-Encoding,
// files whose names carry their content's hash cached for a year, and the
// page, the manifest and the service worker never cached.
// Usage: serve-web.mjs SITE_DIR [PORT] (PORT 0 picks a free one). Prints
// the address; Ctrl-C stops it. Every request reads its file again, so a
// new build put in SITE_DIR is served at once.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { basename, extname, join, normalize, resolve, sep } from 'node:path';

const root = resolve(process.argv[2] || 'build/web/site');
const port = Number(process.argv[3] ?? 8080);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};
const hashedName = /\.[0-9a-f]{12}\.[a-z0-9]+$/;

// The encodings the request accepts (q=0 refuses one).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

const server = createServer(async (req, res) => {
  const url = new URL(req.url, 'http://localhost');
  let path;
  try {
    path = decodeURIComponent(url.pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  // Only files inside the site folder are served, and not its compressed copies by name.
  const file = normalize(join(root, path));
  if ((file !== root && !file.startsWith(root + sep)) || /\.(br|gz)$/.test(file)) {
    res.writeHead(403).end();
    return;
  }
  const name = basename(file);
  const type = types[extname(file)] || (/COPYRIGHT|LICENSE/.test(file) ? types['.txt'] : 'application/octet-stream');
  const headers = {
    'Content-Type': type,
    'Cache-Control': hashedName.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache',
    Vary: 'Accept-Encoding',
  };
  const encodings = accepted(req.headers['accept-encoding']);
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!encodings.has(encoding)) continue;
    try {
      const body = await readFile(file + suffix);
      res.writeHead(200, { ...headers, 'Content-Encoding': encoding, 'Content-Length': body.length });
      res.end(req.method === 'HEAD' ? undefined : body);
      return;
    } catch {
      // no copy in that encoding: try the next
    }
  }
  try {
    const body = await readFile(file);
    res.writeHead(200, { ...headers, 'Content-Length': body.length });
    res.end(req.method === 'HEAD' ? undefined : body);
  } catch {
    res.writeHead(404, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-cache' }).end('not found\n');
  }
});

server.listen(port, '127.0.0.1', () => {
  console.log(`Tilefall is served at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops it)`);
});
process.on('SIGINT', () => server.close(() => process.exit(0)));
process.on('SIGTERM', () => server.close(() => process.exit(0)));
