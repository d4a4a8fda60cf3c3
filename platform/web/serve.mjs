// Serves the web build on 127.0.0.1 (the site folder, and the repository's scenarios/ under
// /scenarios/ for ?script=scenarios/NAME.txt) and prints the address. Used by ./play --web and
// the browser test. Usage: node serve.mjs SITE_FOLDER [PORT] (port 0: any free one).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.txt': 'text/plain',
  '.png': 'image/png', '.json': 'application/json',
};

export function serve(site, port = 0) {
  const scenarios = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scenarios');
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const [root, rest] = url.startsWith('/scenarios/') ? [scenarios, url.slice(11)]
                                                       : [site, url.slice(1) || 'index.html'];
    const file = path.resolve(root, rest);
    if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end('not found'); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const site = path.resolve(process.argv[2] || '.');
  const server = await serve(site, Number(process.argv[3] || 8080));
  console.log(`Lumivale in a browser: http://127.0.0.1:${server.address().port}/`);
  console.log('(a script: add ?script=scenarios/demo.txt; Ctrl+C stops the server)');
}
