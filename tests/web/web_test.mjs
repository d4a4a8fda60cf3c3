// The game in headless Chromium against the native runner: plays a script in the page (handed
// in before the page loads), checks that the browser's trace equals the native one, saves the
// page's screenshots, then reloads a page that keeps its data folder in browser storage and
// checks that the key-value store the first run wrote is read back. No trace line is allowed to
// differ: the page's sound device (muted by the browser's flag) opens as SDL's dummy one does
// natively, and nothing else the trace holds depends on the platform.
// Usage: node web_test.mjs SITE SCRIPT NATIVE_TRACE OUT_DIR   (SEED from LV_SEED, default 5489)
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { serve } from '../../platform/web/serve.mjs';

const [site, scriptFile, nativeTraceFile, out] = process.argv.slice(2);
const seed = process.env.LV_SEED || '5489';
const require = createRequire(path.join(process.env.LV_NODE_MODULES || '.', 'x.js'));
const puppeteer = require('puppeteer-core');

const fail = (why) => { console.error('FAIL: ' + why); process.exitCode = 1; };
fs.mkdirSync(out, { recursive: true });

const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
// Chromium's sandbox refuses to start as root; as any other user it stays on.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const server = await serve(path.resolve(site));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });

// One page run of `script`: its trace (standard output), its error lines and the page's figures.
async function run(page, query, script) {
  const trace = [], errors = [];
  page.removeAllListeners('console');
  page.on('console', (m) => (m.type() === 'log' ? trace : errors).push(m.text()));
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  await page.evaluateOnNewDocument((text) => { window.lvScriptText = text; }, script);
  try {
    await page.goto(base + query, { waitUntil: 'load' });
    await page.waitForFunction(() => window.lvPage && window.lvPage.result,
                               { timeout: 15 * 60 * 1000, polling: 200 });
  } catch (e) {
    console.error(errors.slice(-20).join('\n'));
    console.error(`(the page's trace had ${trace.length} lines, the last: ${trace[trace.length - 1]})`);
    throw e;
  }
  const figures = await page.evaluate(() => window.lvPage.result);
  return { trace, errors, figures };
}

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const script = fs.readFileSync(scriptFile, 'utf8');
  const demo = await run(page, `?seed=${seed}`, script);
  fs.writeFileSync(path.join(out, 'trace.txt'), demo.trace.join('\n') + '\n');
  fs.writeFileSync(path.join(out, 'errors.txt'), demo.errors.join('\n') + '\n');
  if (demo.figures.status !== 0) fail(`the script's exit status is ${demo.figures.status}`);
  const native = fs.readFileSync(nativeTraceFile, 'utf8').split('\n').filter((l) => l !== '');
  if (demo.trace.length !== native.length) {
    fail(`the browser's trace has ${demo.trace.length} lines, the native one ${native.length}`);
  }
  const differs = [...Array(Math.max(native.length, demo.trace.length)).keys()]
                      .find((i) => demo.trace[i] !== native[i]);
  if (differs !== undefined) {
    fail(`trace line ${differs + 1} differs:\n  native:  ${native[differs]}\n` +
         `  browser: ${demo.trace[differs]}`);
  } else {
    console.log(`browser: ${demo.trace.length} trace lines equal to the native run's`);
  }
  // The page's screenshots, out of its in-memory folder (their paths are on standard error).
  const shots = demo.errors.map((l) => l.match(/^lumivale: screenshot (\S+)$/)).filter(Boolean);
  for (const [, file] of shots) {
    const bytes = await page.evaluate((f) => Array.from(FS.readFile(f)), file);
    fs.writeFileSync(path.join(out, path.basename(file)), Buffer.from(bytes));
  }
  for (const want of ['title.png', 'room.png']) {
    if (!shots.some(([, f]) => path.basename(f) === want)) fail(`no screenshot ${want}`);
  }
  const f = demo.figures;
  console.log(`browser: the script played ${f.frames} frames in ${(f.ms / 1000).toFixed(1)} s ` +
              `= ${(f.frames * 1000 / f.ms).toFixed(1)} frames/s`);
  const sizes = ['lumivale.wasm', 'lumivale.js', 'lumivale.data']
                    .map((n) => `${n} ${fs.statSync(path.join(site, n)).size} bytes`);
  console.log('browser: ' + sizes.join(', '));

  // The kept data folder: the first start writes the first-start keys, a reload reads them.
  const kept = 'wait 1\n';
  const first = await run(page, `?keep&seed=${seed}`, kept);
  const second = await run(page, `?keep&seed=${seed}`, kept);
  const firstStart = (t) => t.some((l) => / store set FirstTime bool true$/.test(l));
  if (!firstStart(first.trace)) fail('the first run with a kept folder wrote no FirstTime key');
  if (firstStart(second.trace)) fail('after a reload the stored FirstTime key was not found');
  const stored = await page.evaluate(() => new TextDecoder().decode(
      FS.readFile('/data/lumivale_store.json')));
  if (!/"FirstTime"\s*:\s*true/.test(stored)) fail('the reloaded store lacks FirstTime: ' + stored);
  if (!process.exitCode) console.log('browser: the store kept FirstTime over a reload');

  // A player's page (no script): the time from loading it to the game's first frame.
  const player = await browser.newPage();
  await player.setViewport({ width: 1024, height: 768 });
  await player.goto(base, { waitUntil: 'load' });
  await player.waitForFunction(() => window.lvPage && window.lvPage.firstFrame,
                               { timeout: 120 * 1000, polling: 50 });
  const firstFrame = await player.evaluate(() => window.lvPage.firstFrame - window.lvPage.loadStart);
  console.log(`browser: a player's page, load to first frame ${firstFrame.toFixed(0)} ms`);
} catch (e) {
  fail(e.stack || String(e));
} finally {
  await browser.close();
  server.close();
}
