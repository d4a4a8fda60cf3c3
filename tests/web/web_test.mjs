// The game in headless Chromium against the native runner. First a script in a desktop-sized
// page (handed in before the page loads): the browser's trace equals the native one, no console
// errors, the page's screenshots saved; the script again with its WebGL context lost mid-level
// and given back, its trace still the native one and its pictures those of the first run; a
// reload of a page that keeps its data folder reads the store the first run wrote. Then a
// player's page on a desktop: the exit prompt's dialog and a window minimised and restored hand
// the game what the desktop does, and minimised, its context lost and given back, the page
// shows the same picture as before. Then a phone (844 x 390 at density 3, touch, on a
// throttled network) and a tablet (1024 x 768 at density 2), each as a first visit in a fresh
// profile: the bytes over the wire (every byte the server sends, the service worker's caching
// included) held to the bound, the canvas drawn at the device's density (and following a turn
// and a change of density), a second finger pressing Play while the first is held, the frame
// rate, a screenshot, a reload with the server gone reaching the title from the offline copy,
// and a new build's worker replacing the cache.
// No trace line may differ: the page's sound device (muted by the browser's flag) opens as SDL's
// dummy one does natively, and nothing else the trace holds depends on the platform.
// Usage: node web_test.mjs SITE SCRIPT NATIVE_TRACE NATIVE_PROMPT_TRACE OUT_DIR
//   (SEED from LV_SEED, default 5489; NATIVE_PROMPT_TRACE: the native run of prompt.txt below;
//   LV_IMAGE_DIFF: the native build's lv_image_diff, which compares the pictures; LV_RUNNER: its
//   runner, for the native trace of a script made here)
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { serve } from '../../platform/web/serve.mjs';

const [site, scriptFile, nativeTraceFile, nativePromptFile, out] = process.argv.slice(2);
const seed = process.env.LV_SEED || '5489';
const imageDiff = process.env.LV_IMAGE_DIFF;
const runner = process.env.LV_RUNNER;
const require = createRequire(path.join(process.env.LV_NODE_MODULES || '.', 'x.js'));
const puppeteer = require('puppeteer-core');

// A first visit may send at most this many bytes over the wire.
const kMaxFirstVisitBytes = 4 * 1000 * 1000;
// A phone on a 4G network, for the time to the first frame.
const kPhoneNetwork = { download: 9e6 / 8, upload: 1.5e6 / 8, latency: 170 };
const devices = [
  { name: 'phone', viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true,
                               hasTouch: true, isLandscape: true }, network: kPhoneNetwork },
  { name: 'tablet', viewport: { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true,
                                hasTouch: true, isLandscape: true } },
];

const fail = (why) => { console.error('FAIL: ' + why); process.exitCode = 1; };
fs.mkdirSync(out, { recursive: true });

const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
// Chromium's sandbox refuses to start as root; as any other user it stays on.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

// The server, and what it sends: every byte written to its connections, by path.
let server, port = 0;
const sent = new Map();
async function startServer() {
  server = await serve(path.resolve(site), port);
  port = server.address().port;
  server.on('request', (req, res) => res.on('finish', () => {
    const socket = req.socket;
    const bytes = socket.bytesWritten - (socket.lvCounted || 0);
    socket.lvCounted = socket.bytesWritten;
    const name = new URL(req.url, 'http://x').pathname;
    sent.set(name, (sent.get(name) || 0) + bytes);
  }));
}
function stopServer() {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}
await startServer();
const base = `http://127.0.0.1:${port}/`;
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });

// The console of a page: the trace (standard output), the runner's information, the errors.
function listen(page) {
  const seen = { trace: [], info: [], errors: [] };
  page.removeAllListeners('console');
  page.removeAllListeners('pageerror');
  page.on('console', (m) => {
    const kind = { log: 'trace', info: 'info', error: 'errors' }[m.type()];
    if (kind) seen[kind].push(m.text());
  });
  page.on('pageerror', (e) => seen.errors.push('page error: ' + e.message));
  return seen;
}
const timeOf = (line) => Number(line.split(' ')[0]);
const untimed = (line) => line.slice(line.indexOf(' ') + 1);

// One scripted page run: its console and the page's figures. `during(seen)`, if given, acts on
// the page while the script plays.
async function run(page, query, script, during) {
  const seen = listen(page);
  await page.evaluateOnNewDocument((text) => { window.lvScriptText = text; }, script);
  try {
    await page.goto(base + query, { waitUntil: 'load' });
    if (during) await during(seen);
    await page.waitForFunction(() => window.lvPage && window.lvPage.result,
                               { timeout: 15 * 60 * 1000, polling: 200 });
  } catch (e) {
    console.error(seen.errors.slice(-20).join('\n'));
    console.error(`(the page's trace had ${seen.trace.length} lines, the last: ${seen.trace.at(-1)})`);
    throw e;
  }
  return { ...seen, figures: await page.evaluate(() => window.lvPage.result) };
}

// Waits until a player's page has traced a line matching `pattern` at `after` seconds or later.
async function waitForTrace(page, seen, pattern, after = 0, seconds = 120) {
  for (let waited = 0; waited < seconds * 1000; waited += 100) {
    const line = seen.trace.find((l) => pattern.test(l) && timeOf(l) >= after);
    if (line) return line;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no trace line ${pattern} after ${after} s (last: ${seen.trace.at(-1)})`);
}
// Waits until the game's clock has passed `t` seconds.
async function waitForClock(page, seen, t) {
  await page.waitForFunction((when) => window.lvPage && window.lvPage.firstFrame &&
                                       Module._lv_web_clock() >= when,
                             { timeout: 120 * 1000, polling: 50 }, t);
}

// A design point (1024 x 768, y up) in the page's CSS pixels, through the letterbox.
async function cssPoint(page, x, y) {
  const [w, h] = await page.evaluate(() => [innerWidth, innerHeight]);
  const pw = Math.min(w, h * 4 / 3), ph = pw * 3 / 4;
  return { x: (w - pw) / 2 + x * pw / 1024, y: (h - ph) / 2 + (768 - y) * ph / 768 };
}

const kb = (n) => (n / 1000).toFixed(0) + ' kB';

// Pictures of the same moment match when the root mean square of their channel differences is
// at most this (of 255): the bound the web package's lighter pictures are held to.
const kMaxRmse = 1.0;
// Whether two pictures (or two folders of them, by name) match, by lv_image_diff of the
// native build; its lines are printed.
function samePictures(before, after) {
  try {
    const said = execFileSync(imageDiff, ['--max-rmse', String(kMaxRmse), before, after],
                              { encoding: 'utf8' });
    console.log(said.trimEnd().split('\n').map((l) => 'browser:   ' + l).join('\n'));
    return true;
  } catch (e) {
    console.error(String(e.stdout || e.message).trimEnd());
    return false;
  }
}

// The page's WebGL context taken away (WEBGL_lose_context) once the game's clock reaches `at`
// (at once without), and given back once the game has played a second without it since the
// page heard of the loss (which may come late), or stands still. Both are asked of the page's
// own frames: a script without drawing plays many frames to each. The browser gives it back
// only to a page that has said it can take it (the lost event's default prevented); whether the
// page did is checked, and it is given back all the same, to see what the page then shows.
// Returns the game's seconds from the loss to the return.
async function loseAndRestore(tab, seen, at = 0) {
  const from = seen.info.length;
  await tab.evaluate((lossAt) => {
    const canvas = document.getElementById('canvas');
    const loss = { ext: canvas.getContext('webgl').getExtension('WEBGL_lose_context') };
    window.lvLoss = loss;
    const clock = () => (Module.calledRun ? Module._lv_web_clock() : -1);
    // After the page's own listeners, which come first.
    canvas.addEventListener('webglcontextlost', (e) => {
      loss.prevented = e.defaultPrevented;
      e.preventDefault();
      loss.lostAt = clock();
      let last = loss.lostAt, still = 0;
      const wait = () => {
        const now = clock();
        still = now === last ? still + 1 : 0;
        last = now;
        if (now - loss.lostAt < 1 && still < 2) return requestAnimationFrame(wait);
        loss.ext.restoreContext();
      };
      requestAnimationFrame(wait);
    }, { once: true });
    canvas.addEventListener('webglcontextrestored', () => {
      loss.backAt = clock();
      loss.back = true;
    }, { once: true });
    const lose = () => {
      if (clock() < lossAt) return requestAnimationFrame(lose);
      loss.loseAt = clock();
      loss.ext.loseContext();
    };
    lose();
  }, at);
  await tab.waitForFunction(() => window.lvLoss.back, { timeout: 15 * 60 * 1000, polling: 50 });
  const loss = await tab.evaluate(() => ({ ...window.lvLoss, ext: undefined }));
  if (!loss.prevented) fail('the page did not say it can take its lost WebGL context back');
  // The console's lines come on their own way: a moment is left for them.
  const said = (pattern) => seen.info.slice(from).some((l) => pattern.test(l));
  const heard = () => said(/^lumivale: the graphics context is lost/) &&
                      said(/^lumivale: the graphics context is back$/);
  for (let waited = 0; !heard() && waited < 5000; waited += 50) {
    await new Promise((r) => setTimeout(r, 50));
  }
  if (!heard()) fail('the game did not hear of its WebGL context lost and given back');
  return loss.backAt - loss.loseAt;
}

// The canvas's pixels, its CSS box and the density, once the page has followed a change.
async function pixelsFollow(tab, what) {
  try {
    await tab.waitForFunction(() => {
      const c = document.getElementById('canvas');
      return c.width === Math.round(c.clientWidth * devicePixelRatio) &&
             c.height === Math.round(c.clientHeight * devicePixelRatio);
    }, { timeout: 10 * 1000, polling: 50 });
  } catch {
    fail(`after ${what} the canvas's pixels did not follow`);
  }
}

// The phone held upright (letterboxed, the word to turn it above), then at another density.
async function turnAndZoom(tab) {
  const upright = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                    hasTouch: true, isLandscape: false };
  await tab.setViewport(upright);
  await pixelsFollow(tab, 'turning the phone upright');
  const turn = await tab.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  if (turn === 'none') fail('a phone held upright is not told to turn');
  await new Promise((r) => setTimeout(r, 300));
  await tab.screenshot({ path: path.join(out, 'phone_upright.png') });
  await tab.setViewport({ ...upright, width: 844, height: 390, deviceScaleFactor: 2,
                          isLandscape: true });
  await pixelsFollow(tab, 'a change of density');
}

// A new build: a changed worker (as every build's is) takes over, its cache the only one left,
// and the files it shares with the old build come from the old cache, not the network.
async function newBuild(tab) {
  const file = path.join(site, 'sw.js');
  const worker = fs.readFileSync(file, 'utf8');
  const version = worker.match(/const version = '([0-9a-f]+)'/)[1];
  // The compressed twins would still be the old worker's: the server sends the file itself.
  const twins = ['.br', '.gz'].filter((ext) => fs.existsSync(file + ext))
                              .map((ext) => [file + ext, fs.readFileSync(file + ext)]);
  try {
    for (const [twin] of twins) fs.rmSync(twin);
    fs.writeFileSync(file, worker.replace(`'${version}'`, `'${version}0'`));
    sent.clear();
    await tab.reload({ waitUntil: 'load' });
    const names = await tab.waitForFunction(async (want) => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === want && keys;
    }, { timeout: 60 * 1000, polling: 200 }, `lumivale-${version}0`).then((h) => h.jsonValue())
        .catch(async () => tab.evaluate(() => caches.keys()));
    const total = [...sent.values()].reduce((a, b) => a + b, 0);
    if (JSON.stringify(names) !== JSON.stringify([`lumivale-${version}0`])) {
      fail(`after a new build the caches are ${JSON.stringify(names)}`);
    } else if (total > 100 * 1000) {
      fail(`a new build with the same files sent ${total} bytes`);
    } else {
      console.log(`browser: a new build's worker replaced the cache, sending ${kb(total)}`);
    }
  } finally {
    fs.writeFileSync(file, worker);
    for (const [twin, bytes] of twins) fs.writeFileSync(twin, bytes);
  }
}

try {
  // --- The script on a desktop-sized page, against the native trace.
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const script = fs.readFileSync(scriptFile, 'utf8');
  const demo = await run(page, `?seed=${seed}`, script);
  fs.writeFileSync(path.join(out, 'trace.txt'), demo.trace.join('\n') + '\n');
  fs.writeFileSync(path.join(out, 'console.txt'),
                   [...demo.info, ...demo.errors.map((e) => 'error: ' + e)].join('\n') + '\n');
  if (demo.figures.status !== 0) fail(`the script's exit status is ${demo.figures.status}`);
  if (demo.errors.length) fail(`the script's page logged errors:\n  ${demo.errors.join('\n  ')}`);
  const sameAsNative = (what, trace, nativeText = fs.readFileSync(nativeTraceFile, 'utf8')) => {
    const native = nativeText.split('\n').filter((l) => l !== '');
    if (trace.length !== native.length) {
      fail(`${what}: the browser's trace has ${trace.length} lines, the native one ${native.length}`);
    }
    const differs = [...Array(Math.max(native.length, trace.length)).keys()]
                        .find((i) => trace[i] !== native[i]);
    if (differs !== undefined) {
      fail(`${what}: trace line ${differs + 1} differs:\n  native:  ${native[differs]}\n` +
           `  browser: ${trace[differs]}`);
    } else {
      console.log(`browser: ${what}: ${trace.length} trace lines equal to the native run's`);
    }
  };
  sameAsNative('the script', demo.trace);
  // The page's screenshots, out of its in-memory folder (their paths are information lines).
  const saveShots = async (info, folder) => {
    const shots = info.map((l) => l.match(/^lumivale: screenshot (\S+)$/)).filter(Boolean);
    fs.mkdirSync(folder, { recursive: true });
    for (const [, file] of shots) {
      const bytes = await page.evaluate((f) => Array.from(FS.readFile(f)), file);
      fs.writeFileSync(path.join(folder, path.basename(file)), Buffer.from(bytes));
    }
    return shots.map(([, f]) => path.basename(f));
  };
  const shots = await saveShots(demo.info, out);
  for (const want of ['title.png', 'room.png']) {
    if (!shots.includes(want)) fail(`no screenshot ${want}`);
  }
  const f = demo.figures;
  console.log(`browser: the script played ${f.frames} frames in ${(f.ms / 1000).toFixed(1)} s ` +
              `= ${(f.frames * 1000 / f.ms).toFixed(1)} frames/s`);

  // --- The script again, its WebGL context lost mid-level (once the side girl's walk has
  // been pictured) and given back, the game going on without it: the trace goes on as the
  // native one, and every picture matches the first run's of the same moment. A script
  // without drawing plays a great many frames to each of the page's, so the script stops in the
  // frame its level's ending is pictured in, the app in the background for a day of frames
  // (nothing moves, nothing is drawn): the context is back by then, at the latest once the game
  // stands still.
  {
    const lossAfter = 'walk.png', stopAt = 'ending.png';
    const lines = script.split('\n');
    const at = lines.findIndex((l) => l.trim() === `screenshot ${stopAt}`);
    const wait = at > 0 && lines[at - 1].match(/^wait (\S+)$/);
    if (!wait) throw new Error(`the demo has no wait before its screenshot ${stopAt}`);
    // Away from the frame the wait ends on: that frame still runs, the next ones do not.
    lines.splice(at - 1, 2, `frames ${Math.round(Number(wait[1]) * 60) - 1}`, 'background',
                 'wait 86400', lines[at], 'foreground');
    const stopped = lines.join('\n');
    const nativeStopped = path.join(out, 'stopped');
    fs.rmSync(nativeStopped, { recursive: true, force: true });  // an empty data folder
    fs.mkdirSync(nativeStopped, { recursive: true });
    fs.writeFileSync(path.join(nativeStopped, 'script.txt'),
                     lines.filter((l) => !l.startsWith('screenshot')).join('\n'));
    execFileSync(runner, ['--headless', '--no-draw', '--seed', seed, '--script',
                          path.join(nativeStopped, 'script.txt'), '--data-dir',
                          path.join(nativeStopped, 'data'), '--trace',
                          path.join(nativeStopped, 'trace.txt')], { stdio: 'ignore' });
    // Half a second of the game after the walk is pictured: its time in frames, as the runner
    // counts them.
    const shot = lines.indexOf(`screenshot ${lossAfter}`);
    if (shot < 0) throw new Error(`the demo has no screenshot ${lossAfter}`);
    let frames = 0;
    for (const line of lines.slice(0, shot)) {
      const [op, arg] = line.trim().split(/\s+/);
      if (op === 'wait') frames += Math.round(Number(arg) * 60);
      if (op === 'frames') frames += Number(arg);
      if (op === 'tap') frames += 1;
    }
    let gone = 0;
    const restored = await run(page, `?seed=${seed}`, stopped, async (seen) => {
      gone = await loseAndRestore(page, seen, frames / 60 + 0.5);
    });
    const said = (pattern) => restored.info.findIndex((l) => pattern.test(l));
    const back = said(/graphics context is back$/);
    if (back < 0 || back > said(new RegExp(stopAt.replace('.', '\\.') + '$'))) {
      fail(`the context came back only after the screenshot ${stopAt}`);
    }
    if (restored.figures.status !== 0) {
      fail(`with the lost context the exit status is ${restored.figures.status}`);
    }
    if (restored.errors.length) {
      fail(`with the lost context the page logged errors:\n  ${restored.errors.join('\n  ')}`);
    }
    sameAsNative('the script with its context lost and given back', restored.trace,
                 fs.readFileSync(path.join(nativeStopped, 'trace.txt'), 'utf8'));
    const again = await saveShots(restored.info, path.join(out, 'restored'));
    if (JSON.stringify(again) !== JSON.stringify(shots)) {
      fail(`with the lost context the screenshots were ${again.join(', ')}`);
    } else if (!samePictures(out, path.join(out, 'restored'))) {
      fail('with the lost context a picture differs from the first run\'s');
    } else {
      console.log(`browser: the context lost 0.5 s after ${lossAfter} for ` +
                  `${gone.toFixed(2)} s of the game and given back: the trace and every ` +
                  'picture as without the loss');
    }
  }

  // --- The kept data folder: the first start writes the first-start keys, a reload reads them.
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
  await page.close();

  // --- A player's page on a desktop: the exit prompt, then a window minimised and restored.
  {
    const context = await browser.createBrowserContext();
    const player = await context.newPage();
    await player.setViewport({ width: 1024, height: 768 });
    const seen = listen(player);
    player.on('dialog', (d) => d.dismiss());
    await player.goto(base + `?trace&seed=${seed}`, { waitUntil: 'load' });
    await waitForClock(player, seen, 9.5);
    await player.keyboard.press('Escape');
    const asked = await waitForTrace(player, seen, / host \S+ popup1 \(\)V$/);
    await waitForClock(player, seen, timeOf(asked) + 1.0);
    // The native run of the same: the title, then back answered "stay" (prompt.txt).
    const nativePrompt = fs.readFileSync(nativePromptFile, 'utf8').split('\n').filter(Boolean);
    const from = (lines, t0, t1) => lines.filter((l) => timeOf(l) >= t0 && timeOf(l) <= t1)
                                         .map(untimed);
    const nativeAsked = nativePrompt.find((l) => / popup1 \(\)V$/.test(l));
    const want = from(nativePrompt, timeOf(nativeAsked), timeOf(nativeAsked) + 1.0);
    const got = from(seen.trace, timeOf(asked), timeOf(asked) + 1.0);
    if (JSON.stringify(got) !== JSON.stringify(want)) {
      fail(`after the exit prompt the page traced\n  ${got.join('\n  ')}\nthe desktop\n  ` +
           want.join('\n  '));
    } else {
      console.log(`browser: the dismissed exit prompt traced as on the desktop (${got.length} lines)`);
    }
    // Minimised: the tab hidden and the focus gone, together; restored: both back.
    const before = seen.trace.length;
    await player.evaluate(() => {
      const state = (hidden) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
        document.hasFocus = () => !hidden;
      };
      state(true);
      dispatchEvent(new Event('blur'));
      document.dispatchEvent(new Event('visibilitychange'));
      state(false);
      document.dispatchEvent(new Event('visibilitychange'));
      dispatchEvent(new Event('focus'));
    });
    const t = Number(await player.evaluate(() => Module._lv_web_clock()));
    await waitForClock(player, seen, t + 0.5);
    const music = seen.trace.slice(before).filter((l) => / music (pause|resume)$/.test(l))
                      .map(untimed);
    if (JSON.stringify(music) !== JSON.stringify(['music pause', 'music resume'])) {
      fail(`a minimised and restored window traced: ${music.join(', ') || 'nothing'}`);
    } else {
      console.log('browser: a minimised and restored window paused and resumed once');
    }
    // Minimised again, the game standing still, its WebGL context lost and given back: the
    // page shows the same picture after as before.
    const hide = (hidden) => player.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.hasFocus = () => !h;
      document.dispatchEvent(new Event('visibilitychange'));
      dispatchEvent(new Event(h ? 'blur' : 'focus'));
    }, hidden);
    await hide(true);
    await waitForTrace(player, seen, / music pause$/, t + 0.5);
    const still = path.join(out, 'still.png'), stillAgain = path.join(out, 'still_restored.png');
    await player.screenshot({ path: still });
    await loseAndRestore(player, seen);
    await player.screenshot({ path: stillAgain });
    if (!samePictures(still, stillAgain)) {
      fail('after its context came back, the page standing still showed another picture');
    } else {
      console.log('browser: a page standing still showed the same picture after its context came back');
    }
    await hide(false);
    const resumed = await waitForTrace(player, seen, / music resume$/, t + 0.5);
    await waitForClock(player, seen, timeOf(resumed) + 0.5);
    if (seen.errors.length) fail(`the player's page logged errors:\n  ${seen.errors.join('\n  ')}`);
    await context.close();
  }

  // --- A phone and a tablet, each a first visit in a fresh profile.
  for (const device of devices) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.emulate({ viewport: device.viewport,
                        userAgent: 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 ' +
                                   '(KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36' });
    if (device.network) await tab.emulateNetworkConditions(device.network);
    const seen = listen(tab);
    sent.clear();
    await tab.goto(base + `?trace&seed=${seed}`, { waitUntil: 'load' });
    await tab.waitForFunction(() => window.lvPage && window.lvPage.firstFrame,
                              { timeout: 300 * 1000, polling: 50 });
    const firstFrame = await tab.evaluate(() => window.lvPage.firstFrame);
    // The offline copy: the worker active, its cache filled.
    await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const cached = await tab.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return { names, files: (await cache.keys()).length };
    });
    if (device.network) await tab.emulateNetworkConditions(null);
    const total = [...sent.values()].reduce((a, b) => a + b, 0);
    const perFile = [...sent].sort((a, b) => b[1] - a[1]).map(([n, b]) => `${n} ${kb(b)}`);
    console.log(`browser: ${device.name}: first visit ${kb(total)} over the wire (${perFile.join(', ')})`);
    if (total > kMaxFirstVisitBytes) fail(`${device.name}: the first visit sent ${total} bytes`);
    if (cached.names.length !== 1 || cached.files < 8) {
      fail(`${device.name}: the offline copy is ${JSON.stringify(cached)}`);
    }
    console.log(`browser: ${device.name}: first frame after ${firstFrame.toFixed(0)} ms` +
                (device.network ? ` on ${device.network.download * 8 / 1e6} Mbit/s, ` +
                                  `${device.network.latency} ms` : ''));

    // Drawn at the device's density: the canvas's pixels, and WebGL's, are its CSS box's times it.
    const density = await tab.evaluate(() => {
      const c = document.getElementById('canvas');
      const gl = c.getContext('webgl');
      return { css: [c.clientWidth, c.clientHeight], pixels: [c.width, c.height],
               drawn: [gl.drawingBufferWidth, gl.drawingBufferHeight], ratio: devicePixelRatio };
    });
    const wanted = density.css.map((v) => Math.round(v * density.ratio));
    if (density.ratio !== device.viewport.deviceScaleFactor ||
        JSON.stringify(density.pixels) !== JSON.stringify(wanted) ||
        JSON.stringify(density.drawn) !== JSON.stringify(wanted)) {
      fail(`${device.name}: not drawn at the density: ${JSON.stringify(density)}`);
    }

    // Two fingers: one held on the title's sky, a second presses Play.
    await waitForClock(tab, seen, 10.5);
    const cdp = await tab.createCDPSession();
    const held = { ...(await cssPoint(tab, 700, 700)), id: 1 };
    const play = { ...(await cssPoint(tab, 171, 283)), id: 2 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [held] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [held, play] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [held] });
    const pressedAt = Number(await tab.evaluate(() => Module._lv_web_clock()));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    try {
      await waitForTrace(tab, seen, / scene loading_add fade 1\.0$/, pressedAt, 30);
      console.log(`browser: ${device.name}: a second finger pressed Play while the first was held`);
    } catch (e) {
      fail(`${device.name}: two fingers: ${e.message}`);
    }
    await waitForClock(tab, seen, pressedAt + 4.5);  // level select, its icons come in
    const frames0 = await tab.evaluate(() => [Module._lv_web_frames(), performance.now()]);
    await new Promise((r) => setTimeout(r, 3000));
    const frames1 = await tab.evaluate(() => [Module._lv_web_frames(), performance.now()]);
    const fps = (frames1[0] - frames0[0]) * 1000 / (frames1[1] - frames0[1]);
    console.log(`browser: ${device.name}: ${fps.toFixed(1)} frames/s on level select at ` +
                `${density.pixels.join(' x ')} pixels`);
    await tab.screenshot({ path: path.join(out, `${device.name}.png`) });
    if (device.name === 'phone') await turnAndZoom(tab);

    // Offline: the server gone, a reload reaches the title from the worker's copy.
    await stopServer();
    const offline = listen(tab);
    try {
      await tab.reload({ waitUntil: 'load' });
      await waitForTrace(tab, offline, / scene main_screen$/, 0, 60);
      console.log(`browser: ${device.name}: offline, a reload reached the title`);
      await tab.screenshot({ path: path.join(out, `${device.name}_offline.png`) });
    } catch (e) {
      fail(`${device.name}: offline reload: ${e.message}`);
    }
    await startServer();
    if (device.name === 'tablet') await newBuild(tab);
    if (seen.errors.length) fail(`${device.name}: errors:\n  ${seen.errors.join('\n  ')}`);
    await context.close();
  }
} catch (e) {
  fail(e.stack || String(e));
} finally {
  await browser.close();
  server.close();
}
