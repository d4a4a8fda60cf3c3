// Starts the game on the page: the runner's flags from the address (?script=URL, seed,
// frame-height, banner-height, no-host, mute, keep, trace), the writable folder kept in the browser's
// storage, the canvas fitted to the window at 4:3, the loading bar, the browser's back gesture
// and a hidden tab handed to the game. A test may hand in a script as window.lvScriptText.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const page = { loadStart: performance.now() };
  window.lvPage = page;

  // The largest 4:3 box in the window; the game draws its frame at the canvas's size.
  function fit() {
    const w = Math.min(innerWidth, innerHeight * 4 / 3);
    canvas.style.width = Math.floor(w) + 'px';
    canvas.style.height = Math.floor(w * 3 / 4) + 'px';
  }
  addEventListener('resize', fit);
  fit();

  const scriptUrl = params.get('script');
  const scripted = scriptUrl !== null || typeof window.lvScriptText === 'string';
  const args = [];
  if (scripted) args.push('--headless', '--script', '/run/script.txt');
  for (const flag of ['seed', 'frame-height', 'banner-height']) {
    if (params.has(flag)) args.push('--' + flag, params.get(flag));
  }
  for (const flag of ['no-host', 'mute']) if (params.has(flag)) args.push('--' + flag);
  // ?trace: the trace on the console for a player's page too (a script's always goes there).
  if (params.has('trace') && !scripted) args.push('--trace', '-');
  // A scripted run starts from an empty folder, as on the desktop, unless asked to keep one.
  if (params.has('keep')) args.push('--data-dir', '/data');

  let syncing = false;
  function save(done) {
    if (syncing) { if (done) setTimeout(() => save(done), 50); return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('lumivale: cannot keep the data folder: ' + err);
      if (done) done();
    });
  }

  var Module = {
    canvas: canvas,
    arguments: args,
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    setStatus: (text) => {
      const m = text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[3])) + '%';
      status.textContent = text.replace(/\(.*\)/, '');
    },
    preRun: [() => {
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      addRunDependency('lv-storage');
      FS.syncfs(true, (err) => {
        if (err) console.error('lumivale: no stored data folder: ' + err);
        removeRunDependency('lv-storage');
      });
      if (scripted) {
        FS.mkdir('/run');
        addRunDependency('lv-script');
        const text = typeof window.lvScriptText === 'string' ? Promise.resolve(window.lvScriptText)
                                                             : fetch(scriptUrl).then((r) => {
                                                                 if (!r.ok) throw new Error(r.status);
                                                                 return r.text();
                                                               });
        text.then((t) => FS.writeFile('/run/script.txt', t))
            .catch((e) => console.error('lumivale: cannot fetch the script ' + scriptUrl + ': ' + e))
            .finally(() => removeRunDependency('lv-script'));
      }
    }],
    lvStarted: () => {
      page.scriptStart = performance.now();
      document.getElementById('loading').style.display = 'none';
      canvas.focus();
      // The store is written on every change; the browser's copy follows once a second.
      if (!scripted || params.has('keep')) setInterval(() => save(), 1000);
    },
    lvFirstFrame: () => { page.firstFrame = performance.now(); },
    lvFinished: (code, frames) => {
      const ms = performance.now() - page.scriptStart;
      save(() => {
        page.result = { status: code, frames: frames, ms: ms };
        if (!scripted) document.getElementById('ended').style.display = 'flex';
      });
    },
  };
  window.Module = Module;

  // The browser's back gesture is the phone's back key: one entry of history is kept to catch it.
  history.pushState({ lumivale: true }, '');
  addEventListener('popstate', () => {
    history.pushState({ lumivale: true }, '');
    if (Module.calledRun) Module._lv_web_back();
  });
  document.addEventListener('visibilitychange', () => {
    if (!Module.calledRun) return;
    Module._lv_web_hidden(document.hidden ? 1 : 0);
    if (document.hidden) save();
  });
  addEventListener('pagehide', () => { if (Module.calledRun) save(); });

  const game = document.createElement('script');
  game.src = 'lumivale.js';
  document.body.appendChild(game);
})();
