// Starts the game on the page: the runner's flags from the address (?script=URL, seed,
// frame-height, banner-height, no-host, mute, keep, trace), the writable folder kept in the
// browser's storage, the canvas's pixels at the screen's density, the loading bar, the browser's
// back gesture, a hidden tab or a window without focus handed to the game, a lost WebGL
// context given back, and on a touch screen fullscreen in landscape at the first touch. Once
// the game runs, a service worker keeps the build for playing offline. A test may hand in a
// script as window.lvScriptText.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const page = { loadStart: performance.now() };
  window.lvPage = page;
  // The build's names of the files the game loads (NAME.HASH.EXT), by their own names.
  const files = window.lvFiles || {};

  // The canvas covers the window; its pixels are its CSS size times the screen's density, and
  // the game letterboxes its 4:3 frame in them. The density is capped so that the picture is
  // at most twice the design's 1024 × 768: the art holds no more detail, and every frame buffer
  // of that size costs 12 MB.
  const kMaxPicture = { w: 2048, h: 1536 };
  function pixelSize() {
    const w = canvas.clientWidth || innerWidth, h = canvas.clientHeight || innerHeight;
    const picture = Math.min(w, h * 4 / 3);  // the picture's CSS width in the letterbox
    const ratio = Math.min(devicePixelRatio || 1, kMaxPicture.w / picture);
    return [Math.max(1, Math.round(w * ratio)), Math.max(1, Math.round(h * ratio))];
  }
  function fit() {
    const [w, h] = pixelSize();
    page.pixels = [w, h];
    if (Module.calledRun && Module._lv_web_resize) Module._lv_web_resize(w, h);
  }
  addEventListener('resize', fit);
  // A change of density alone (a window moved to another screen, a zoom) fires no resize.
  (function watchDensity() {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`)
        .addEventListener('change', () => { fit(); watchDensity(); }, { once: true });
  })();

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

  // The app is away while the tab is hidden or the window has no focus. Only a change is
  // handed over, once: the browser's own dialog, or a window minimised and restored, fires
  // several of these events, and what counts is the state they leave.
  let away = false;
  // While the browser's own dialog is up, and until the focus it took has come back, the
  // window's focus says nothing about the app (the desktop's message box does the same).
  let dialog = false;
  function lookAway() {
    if (dialog) return;
    const now = document.hidden || !document.hasFocus();
    if (now === away || !Module.calledRun) return;
    away = now;
    Module._lv_web_hidden(away ? 1 : 0);
    if (away) save();
  }

  var Module = {
    canvas: canvas,
    arguments: args,
    locateFile: (name, prefix) => (prefix || '') + (files[name] || name),
    print: (line) => console.log(line),
    // The runner's own lines are information (its errors come as console errors by
    // themselves); anything else on standard error is the runtime's or a library's complaint.
    printErr: (line) => (line.startsWith('lumivale: ') ? console.info : console.error)(line),
    setStatus: (text) => {
      const m = text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      if (m) fill.style.width = Math.min(100, 100 * Number(m[1]) / Number(m[3])) + '%';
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
      fit();
      lookAway();
      // The store is written on every change; the browser's copy follows once a second.
      if (!scripted || params.has('keep')) setInterval(() => save(), 1000);
      // Every file has arrived: the worker's cache is filled from the browser's own. Each start
      // also asks whether a new build is there (its worker then takes over; offline, nothing).
      if ('serviceWorker' in navigator) {
        navigator.serviceWorker.register('sw.js').then((r) => {
          page.worker = r;
          r.update().catch(() => {});
        }, (e) => console.error('lumivale: no offline copy: ' + e));
      }
    },
    lvFirstFrame: () => { page.firstFrame = performance.now(); },
    // The exit prompt: the browser's own dialog.
    lvConfirm: (question) => {
      dialog = true;
      const answer = window.confirm(question);
      const settled = () => {
        if (!dialog) return;
        dialog = false;
        lookAway();
      };
      addEventListener('focus', () => setTimeout(settled), { once: true });
      setTimeout(settled, 500);
      return answer;
    },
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
  // Phones take a page's WebGL context away (memory pressure, a tab in the background) and may
  // give it back, empty, if the page says it can restore it (the lost event's default
  // prevented). Meanwhile the game plays on without drawing; once it is back it makes everything
  // it draws with again.
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    if (Module.calledRun) Module._lv_web_context_lost();
  });
  canvas.addEventListener('webglcontextrestored', () => {
    if (Module.calledRun) Module._lv_web_context_restored();
  });
  document.addEventListener('visibilitychange', lookAway);
  addEventListener('blur', lookAway);
  addEventListener('focus', lookAway);
  addEventListener('pagehide', () => { if (Module.calledRun) save(); });

  // On a touch screen the first touch asks for the whole screen, turned sideways, where the
  // browser allows it (an installed page is fullscreen already; a refusal changes nothing).
  if (matchMedia('(pointer: coarse)').matches) {
    addEventListener('touchend', () => {
      const root = document.documentElement;
      if (document.fullscreenElement || !root.requestFullscreen) return;
      root.requestFullscreen({ navigationUI: 'hide' })
          .then(() => screen.orientation && screen.orientation.lock('landscape'))
          .catch(() => {});
    }, { once: true, capture: true });
  }

  const game = document.createElement('script');
  game.src = files['lumivale.js'] || 'lumivale.js';
  document.body.appendChild(game);
})();
