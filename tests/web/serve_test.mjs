// The web server as a host would run it: a table of bad requests, each answered with its 4xx
// while the server goes on, then good ones with the headers the service worker relies on (a
// content-named file kept for good, the page asked for again and answered 304 when unchanged,
// a compressed twin where the browser takes it). Runs on a small site of its own.
// Usage: node serve_test.mjs SCRATCH_DIR
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { serve } from '../../platform/web/serve.mjs';

const scratch = path.resolve(process.argv[2]);
const site = path.join(scratch, 'site');
fs.rmSync(scratch, { recursive: true, force: true });
fs.mkdirSync(path.join(site, 'folder'), { recursive: true });
fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html>page');
fs.writeFileSync(path.join(site, 'lumivale.0123456789ab.js'), 'x'.repeat(1000));
fs.writeFileSync(path.join(site, 'lumivale.0123456789ab.js.br'), 'packed');
fs.writeFileSync(path.join(scratch, 'secret.txt'), 'not served');

let failed = 0;
const check = (ok, what) => {
  if (!ok) { console.error('FAIL: ' + what); failed = 1; }
};

const server = await serve(site);
const port = server.address().port;
// One request as raw bytes (so that nothing cleans it up on the way): the status line back.
function raw(request) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1', () => socket.write(request));
    let answer = '';
    socket.on('data', (d) => { answer += d; });
    socket.on('close', () => resolve(answer.split('\r\n')[0]));
    socket.on('error', () => resolve('(connection failed)'));
  });
}
const get = (target, method = 'GET') => `${method} ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`;

const bad = [
  // request                                           status  why
  [get('/%E0%A4%A'),                                    400, 'a bad percent escape'],
  [get('/%zz'),                                         400, 'no escape at all'],
  [get('/a%00b'),                                       400, 'a NUL in the path'],
  [get('/..%2fsecret.txt'),                             403, 'a path out of the site'],
  [get('/scenarios/..%2f..%2f..%2fREADME.md'),          403, 'a path out of the scenarios'],
  [get('/folder'),                                      404, 'a folder'],
  [get('/missing.js'),                                  404, 'a missing file'],
  [get('/', 'DELETE'),                                  405, 'an unknown method'],
  [get('/', 'POST'),                                    405, 'a method that writes'],
  ['GARBAGE\r\n\r\n',                                   400, 'no HTTP at all'],
];
for (const [request, status, why] of bad) {
  const line = await raw(request);
  check(line.startsWith(`HTTP/1.1 ${status} `), `${why}: ${line}, not ${status}`);
}

const url = (p) => `http://127.0.0.1:${port}${p}`;
const page = await fetch(url('/'));
check(page.status === 200 && (await page.text()).endsWith('page'), 'the page after the bad requests');
check(page.headers.get('cache-control') === 'no-cache', 'the page is asked for again');
const again = await fetch(url('/'), { headers: { 'If-None-Match': page.headers.get('etag') } });
check(again.status === 304, `an unchanged page is 304, not ${again.status}`);
const plain = await fetch(url('/lumivale.0123456789ab.js'), { headers: { 'Accept-Encoding': 'identity' } });
check((await plain.text()).length === 1000 && !plain.headers.get('content-encoding'),
      'a file as it is for a browser that takes no brotli');
check(/immutable/.test(plain.headers.get('cache-control')), 'a content-named file is kept for good');
const packed = await new Promise((resolve) => {
  net.connect(port, '127.0.0.1', function () {
    this.write('GET /lumivale.0123456789ab.js HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip, br\r\n' +
             'Connection: close\r\n\r\n');
    let answer = '';
    this.on('data', (d) => { answer += d; });
    this.on('close', () => resolve(answer));
  });
});
check(/\r\ncontent-encoding: br\r\n/i.test(packed) && packed.endsWith('\r\n\r\npacked'),
      'the brotli twin for a browser that takes it');
const shunned = await raw('GET /lumivale.0123456789ab.js HTTP/1.1\r\nHost: x\r\n' +
                          'Accept-Encoding: br;q=0\r\nConnection: close\r\n\r\n');
check(shunned.startsWith('HTTP/1.1 200'), 'br;q=0 refuses brotli: ' + shunned);
server.close();
if (!failed) console.log(`serve: ${bad.length} bad requests refused, the server went on`);
process.exitCode = failed;
