// The web package's asset folder: the native build's assets made lighter for the network, each
// file the game reads kept under its own name. Fonts are cut to the characters the game's
// sources hold (every text it shows is a literal there; printable ASCII is always kept, for
// numbers and names put together at run time). Pictures are re-compressed: to a palette where
// the picture as drawn stays within the bound below and draws at exactly the same pixels (what
// the pixel hit test and the opaque boxes read; png_coverage.mjs puts back the few faint edge
// pixels a palette loses), else losslessly. Everything else is copied.
// Files only a drawing-less run or the page itself uses stay out. Work is kept between runs:
// a file whose source has not changed is not made again. The stamp is touched when anything in
// OUT changed, so that the link which packs OUT runs only then.
// Usage: node shrink_assets.mjs ASSETS OUT STAMP IMAGE_DIFF SOURCE_ROOT
// Relies on hb-subset (HarfBuzz), pngquant and optipng, and the native build's lv_image_diff.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFile } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { restoreCoverage } from './png_coverage.mjs';

const run = promisify(execFile);
const [assets, out, stamp, imageDiff, sourceRoot] = process.argv.slice(2);
if (!sourceRoot) {
  console.error('usage: node shrink_assets.mjs ASSETS OUT STAMP IMAGE_DIFF SOURCE_ROOT');
  process.exit(2);
}

// A palette picture is taken when its colours as drawn differ from the original's by at most
// this root mean square (of 255 levels per channel): below what an eye sees on a flat cartoon
// picture. pngquant's own floor (quality 90) comes first.
const kMaxRmse = 1.0;
// Not packed: the decode index serves runs without drawing, which a page never makes; the
// install icons of the page are served beside it, not read by the game.
const skipped = (name) => name === 'decode_index.txt' || /^lumivale_icon_\d+\.png$/.test(name);
// The folders whose sources hold the texts shown.
const textFolders = ['app', 'common', 'host', 'levels', 'screens', 'ui', 'platform', 'engine'];

function sourceFiles(dir) {
  const found = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) found.push(...sourceFiles(p));
    else if (/\.(cpp|h)$/.test(entry.name)) found.push(p);
  }
  return found;
}

// Printable ASCII and every other character of the sources, in code point order.
function characters() {
  const chars = new Set();
  for (let c = 0x20; c < 0x7f; ++c) chars.add(String.fromCodePoint(c));
  for (const folder of textFolders) {
    for (const file of sourceFiles(path.join(sourceRoot, folder))) {
      for (const c of fs.readFileSync(file, 'utf8')) if (c.codePointAt(0) > 0x7f) chars.add(c);
    }
  }
  return [...chars].sort((a, b) => a.codePointAt(0) - b.codePointAt(0)).join('');
}

// One piece of work per file, a few at a time.
async function pool(items, work) {
  const jobs = Math.max(1, Math.min(Number(process.env.LV_JOBS) || 8, os.availableParallelism()));
  let next = 0;
  await Promise.all([...Array(jobs)].map(async () => {
    while (next < items.length) await work(items[next++]);
  }));
}

async function picture(from, to, scratch) {
  const lossless = scratch + '.lossless.png', palette = scratch + '.palette.png';
  // -force: written even when no smaller (optipng otherwise writes nothing then).
  await run('optipng', ['-quiet', '-o2', '-strip', 'all', '-force', '-clobber', '-out', lossless,
                        from]);
  let best = lossless;
  try {
    await run('pngquant', ['--force', '--speed', '1', '--quality', '90-100', '--strip',
                           '--output', palette, from]);
    const restored = restoreCoverage(fs.readFileSync(from), fs.readFileSync(palette));
    if (!restored) throw new Error('coverage');
    fs.writeFileSync(palette, restored.png);
    await run('optipng', ['-quiet', '-o2', palette]);
    // lv_image_diff fails (status 1) a picture beyond the bound.
    await run(imageDiff, ['--as-drawn', '--same-coverage', '--max-rmse', String(kMaxRmse),
                          from, palette]);
    if (fs.statSync(palette).size < fs.statSync(lossless).size) best = palette;
  } catch {
    // No palette within the bound (pngquant's status 99, the comparison's 1, or coverage that
    // cannot be put back): lossless.
  }
  fs.copyFileSync(best, to);
  for (const f of [lossless, palette]) fs.rmSync(f, { force: true });
}

async function font(from, to, textFile) {
  // The old kerning table, which the text layout reads and the subsetter would drop, is kept
  // as it is; glyph numbers are kept, so that it still names the right glyphs.
  await run('hb-subset', [`--font-file=${from}`, `--text-file=${textFile}`, '--retain-gids',
                          '--passthrough-tables', '--drop-tables-=kern', `--output-file=${to}`]);
}

fs.mkdirSync(out, { recursive: true });
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'lv-web-assets-'));
const textFile = path.join(scratch, 'characters.txt');
fs.writeFileSync(textFile, characters());
// What each output was made from: the source's size and time, and the characters for fonts.
const recordFile = path.join(path.dirname(stamp), 'shrink_assets.json');
let record = {};
try { record = JSON.parse(fs.readFileSync(recordFile, 'utf8')); } catch { record = {}; }
const chars = fs.readFileSync(textFile, 'utf8');
// A change of this step's own code makes everything again.
const here = path.dirname(fileURLToPath(import.meta.url));
const tool = ['shrink_assets.mjs', 'png_coverage.mjs']
                 .map((f) => fs.statSync(path.join(here, f)).mtimeMs).join(' ');
let changed = false;

const names = [];
(function walk(rel) {
  for (const entry of fs.readdirSync(path.join(assets, rel), { withFileTypes: true })) {
    const name = path.join(rel, entry.name);
    if (entry.isDirectory()) walk(name);
    else if (!skipped(name)) names.push(name);
  }
})('');
const wanted = new Set(names);
for (const name of Object.keys(record)) {
  if (!wanted.has(name)) {
    fs.rmSync(path.join(out, name), { force: true });
    delete record[name];
    changed = true;
  }
}

let made = 0, started = 0;
await pool(names, async (name) => {
  const from = path.join(assets, name), to = path.join(out, name);
  const st = fs.statSync(from);
  const isFont = /\.(ttf|otf)$/i.test(name);
  const key = `${st.size} ${st.mtimeMs} ${tool}` + (isFont ? ' ' + chars : '');
  if (record[name] === key && fs.existsSync(to)) return;
  fs.mkdirSync(path.dirname(to), { recursive: true });
  if (/\.png$/i.test(name)) await picture(from, to, path.join(scratch, String(started++)));
  else if (isFont) await font(from, to, textFile);
  else fs.copyFileSync(from, to);
  ++made;
  record[name] = key;
  changed = true;
});
fs.rmSync(scratch, { recursive: true, force: true });
fs.writeFileSync(recordFile, JSON.stringify(record, null, 0));
if (changed || !fs.existsSync(stamp)) fs.writeFileSync(stamp, `${Date.now()}\n`);
if (made) console.log(`web: ${made} asset files made lighter or copied into ${out}`);
