// Serves the web build on 127.0.0.1 (the site folder, and the repository's scenarios/ under
// /scenarios/ for ?script=scenarios/NAME.txt) and prints the address. Used by ./play --web and
// the browser test. It answers as a host should for the page's service worker: a file whose name
// carries its content's hash (NAME.HASH.EXT) may be kept for good, anything else is asked for
// again (and answered 304 when unchanged); a compressed twin (FILE.br, FILE.gz) is sent where the
// browser takes it. A bad request gets its 4xx and the server goes on.
// Usage: node serve.mjs SITE_FOLDER [PORT] (port 0: any free one).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.txt': 'text/plain',
  '.png': 'image/png', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
};
const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;

// The file a request path names, or the status that refuses it.
function locate(site, scenarios, url) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
  } catch {
    return { status: 400 };  // a bad percent escape, or no address at all
  }
  if (pathname.includes('\0')) return { status: 400 };
  const [root, rest] = pathname.startsWith('/scenarios/') ? [scenarios, pathname.slice(11)]
                                                          : [site, pathname.slice(1) || 'index.html'];
  const file = path.resolve(root, rest);
  if (!file.startsWith(root + path.sep)) return { status: 403 };
  return { file };
}

// Whether an Accept-Encoding header takes `name` (listed, and not with q=0).
function accepts(header, name) {
  return (header || '').split(',').some((part) => {
    const [token, ...params] = part.split(';').map((p) => p.trim());
    const q = params.find((p) => p.startsWith('q='));
    return token === name && (!q || Number(q.slice(2)) > 0);
  });
}

// The twin to send for `file`, by what the request's Accept-Encoding takes.
function encoded(file, header) {
  for (const [name, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepts(header, name) && fs.existsSync(file + ext)) return { name, file: file + ext };
  }
  return null;
}

export function serve(site, port = 0) {
  const scenarios = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scenarios');
  const server = http.createServer((req, res) => {
    const refuse = (status, allow) => {
      res.writeHead(status, { 'Content-Type': 'text/plain', ...(allow ? { Allow: allow } : {}) });
      res.end(http.STATUS_CODES[status] + '\n');
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return refuse(405, 'GET, HEAD');
    const found = locate(site, scenarios, req.url);
    if (!found.file) return refuse(found.status);
    fs.stat(found.file, (err, st) => {
      if (err || !st.isFile()) return refuse(404);
      const twin = encoded(found.file, req.headers['accept-encoding']);
      const sent = twin ? twin.file : found.file;
      fs.stat(sent, (err2, sentSt) => {
        if (err2) return refuse(404);
        const tag = `"${sentSt.size.toString(16)}-${Math.floor(sentSt.mtimeMs).toString(16)}` +
                    `${twin ? '-' + twin.name : ''}"`;
        const headers = {
          'Content-Type': types[path.extname(found.file)] || 'application/octet-stream',
          'Cache-Control': hashed.test(found.file) ? 'public, max-age=31536000, immutable'
                                                   : 'no-cache',
          ETag: tag, Vary: 'Accept-Encoding',
          ...(twin ? { 'Content-Encoding': twin.name } : {}),
        };
        if (req.headers['if-none-match'] === tag) {
          res.writeHead(304, headers);
          return res.end();
        }
        res.writeHead(200, { ...headers, 'Content-Length': sentSt.size });
        if (req.method === 'HEAD') return res.end();
        const stream = fs.createReadStream(sent);
        stream.on('error', () => res.destroy());
        stream.pipe(res);
      });
    });
  });
  // A request the HTTP parser cannot read is answered and its connection closed.
  server.on('clientError', (err, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const site = path.resolve(process.argv[2] || '.');
  const server = await serve(site, Number(process.argv[3] || 8080));
  console.log(`Lumivale in a browser: http://127.0.0.1:${server.address().port}/`);
  console.log('(a script: add ?script=scenarios/demo.txt; Ctrl+C stops the server)');
}
