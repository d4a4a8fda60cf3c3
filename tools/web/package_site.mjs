// The site of the web build, as a host serves it: every file the page loads is named after its
// content (NAME.HASH.EXT), so that a host and the browser may keep it for good, and only the page
// (index.html) and its service worker (sw.js), whose names stay, are asked for again. The page
// gets the table of those names; the worker gets the list of every file and a version made of
// their hashes, so that a new build is a new cache. Files that compress are stored beside
// themselves compressed (.br, .gz) for a host to send as they are.
// Usage: node package_site.mjs BUILT PAGE_DIR ICON_DIR SITE
//   BUILT: the linked game (lumivale.js, .wasm, .data); PAGE_DIR: index.html, page.js, sw.js,
//   manifest.webmanifest; ICON_DIR: the asset folder with lumivale_icon_192.png and _512.png.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [built, pageDir, iconDir, site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node package_site.mjs BUILT PAGE_DIR ICON_DIR SITE');
  process.exit(2);
}
fs.mkdirSync(site, { recursive: true });

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
const named = {};  // a file's own name -> the name it is served under
const keep = new Set(['index.html', 'sw.js']);

// Writes `bytes` into the site under NAME.HASH.EXT and remembers the name.
function publish(name, bytes) {
  const ext = path.extname(name);
  const served = `${path.basename(name, ext)}.${hashOf(bytes)}${ext}`;
  const file = path.join(site, served);
  if (!fs.existsSync(file)) fs.writeFileSync(file, bytes);
  named[name] = served;
  keep.add(served);
  return served;
}

for (const name of ['lumivale.js', 'lumivale.wasm', 'lumivale.data']) {
  publish(name, fs.readFileSync(path.join(built, name)));
}
for (const size of [192, 512]) {
  publish(`icon-${size}.png`, fs.readFileSync(path.join(iconDir, `lumivale_icon_${size}.png`)));
}
const manifest = fs.readFileSync(path.join(pageDir, 'manifest.webmanifest'), 'utf8')
                     .replace(/@(icon-\d+\.png)@/g, (_, icon) => named[icon]);
publish('manifest.webmanifest', manifest);
publish('page.js', fs.readFileSync(path.join(pageDir, 'page.js')));

const page = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8')
                 .replace('@FILES@', JSON.stringify(named))
                 .replace(/@([\w.-]+)@/g, (whole, name) => named[name] || whole);
fs.writeFileSync(path.join(site, 'index.html'), page);

// The worker caches the page under its address ('./') and every named file.
const files = ['./', ...Object.values(named).sort()];
const version = hashOf(files.join('\n') + page);
const worker = fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8')
                   .replace('@VERSION@', version).replace('@FILES@', JSON.stringify(files));
fs.writeFileSync(path.join(site, 'sw.js'), worker);

// Compressed twins of what compresses, made once per content (their names carry the hash).
for (const name of [...keep]) {
  if (!/\.(html|js|wasm|data|webmanifest)$/.test(name)) continue;
  const file = path.join(site, name);
  const bytes = fs.readFileSync(file);
  const fixed = name === 'index.html' || name === 'sw.js';
  for (const [ext, pack] of [
    ['.br', (b) => zlib.brotliCompressSync(b, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length } }) ],
    ['.gz', (b) => zlib.gzipSync(b, { level: 9 })],
  ]) {
    const twin = file + ext;
    keep.add(name + ext);
    if (!fixed && fs.existsSync(twin)) continue;
    const packed = pack(bytes);
    // Not worth a twin when it saves little (pictures and sounds inside the data barely shrink
    // further, but the rest of it does).
    if (packed.length < bytes.length * 0.95) fs.writeFileSync(twin, packed);
    else fs.rmSync(twin, { force: true });
  }
}
// What an earlier build left.
for (const name of fs.readdirSync(site)) {
  if (!keep.has(name)) fs.rmSync(path.join(site, name), { force: true });
}
