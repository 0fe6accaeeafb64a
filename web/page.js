// The page around Brolt's browser build: the command line from the page's
// address, the data folder kept in the browser's storage (IndexedDB), sound
// that starts at the first touch or key, full screen, and the card that asks
// to turn a phone to landscape.
'use strict';
(function () {
  // The browser tests may set window.broltTest before this script runs:
  // { args: [...], files: {path: text} } for the command line and files.
  const test = window.broltTest || {};
  const $ = (id) => document.getElementById(id);

  // Options a link may carry, e.g. index.html?start=select; true: takes a value.
  const linkOptions = {
    start: true, frames: true, input: true, trace: true, record: true,
    mute: false, 'no-music': false, 'no-video': false,
  };
  const args = ['--res-dir', '/res', '--data-dir', '/data'];
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (!(key in linkOptions)) continue;
    args.push('--' + key);
    if (linkOptions[key]) args.push(value);
  }
  if (Array.isArray(test.args)) args.push(...test.args);

  let noticeShown = false;
  function notice(text) {
    if (noticeShown) return;
    noticeShown = true;
    console.warn('brolt: ' + text);
    const box = $('notice');
    box.textContent = text;
    box.hidden = false;
    setTimeout(() => { box.hidden = true; }, 8000);
  }

  // The data folder: a file system in memory, filled from IndexedDB before
  // the game starts and written back whenever one of its files changed.
  const dataDir = '/data';
  let storage = null;       // the mounted IDBFS, or null: progress stays in memory
  let syncing = false, syncAgain = false;
  let lastState = '';

  function storageRefused(why) {
    storage = null;
    notice('This browser keeps no saved progress here (' + why + '): the game plays on, ' +
           'and its progress lasts until the tab closes.');
  }

  function filesState(FS) {
    const parts = [];
    const walk = (dir, depth) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const st = FS.stat(path);
        if (FS.isDir(st.mode)) {
          if (depth < 8) walk(path, depth + 1);
        } else {
          parts.push(path + ':' + st.size + ':' + st.mtime.getTime());
        }
      }
    };
    walk(dataDir, 0);
    return parts.join('|');
  }

  function saveChangedFiles() {
    if (!storage) return;
    const FS = Module.FS;
    const state = filesState(FS);
    if (state === lastState) return;
    lastState = state;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) { storageRefused(String(err.message || err)); return; }
      if (Module.broltPage) Module.broltPage.saved += 1;
      if (syncAgain) { syncAgain = false; lastState = ''; saveChangedFiles(); }
    });
  }

  function mountData() {
    const FS = Module.FS;
    FS.mkdir(dataDir);
    for (const [path, text] of Object.entries(test.files || {})) {
      const dir = path.substring(0, path.lastIndexOf('/'));
      if (dir) FS.mkdirTree(dir);
      FS.writeFile(path, text);
    }
    let db;
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(FS.filesystems.IDBFS, {}, dataDir);
      db = true;
    } catch (e) {
      storageRefused(String(e.message || e));
      return;
    }
    if (!db) return;
    Module.addRunDependency('brolt-data');
    FS.syncfs(true, (err) => {
      if (err) {
        try { FS.unmount(dataDir); } catch (e) { /* left as it is */ }
        storageRefused(String(err.message || err));
      } else {
        storage = FS.filesystems.IDBFS;
        lastState = filesState(FS);
      }
      Module.removeRunDependency('brolt-data');
    });
  }

  // Full screen for the whole page; on a phone, landscape with it.
  function setFullscreen(on) {
    if (on && !document.fullscreenElement) {
      const request = document.documentElement.requestFullscreen;
      if (!request) return;
      request.call(document.documentElement, { navigationUI: 'hide' }).then(() => {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
      }).catch(() => {});
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
  }
  document.addEventListener('fullscreenchange', () => {
    if (Module.calledRun && Module._brolt_fullscreen_changed) Module._brolt_fullscreen_changed(document.fullscreenElement ? 1 : 0);
  });
  $('fullscreen').addEventListener('click', (e) => {
    setFullscreen(!document.fullscreenElement);
    e.currentTarget.blur();
  });
  // F11 is the game's full-screen key: the browser's own would leave the page's state behind.
  window.addEventListener('keydown', (e) => { if (e.key === 'F11') e.preventDefault(); }, true);

  // The page never scrolls, zooms or opens a menu under play.
  for (const type of ['contextmenu', 'gesturestart', 'dblclick']) document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // Phones: a portrait screen asks to be turned; the first touch asks for
  // full screen in landscape where the browser allows it.
  const phone = window.matchMedia('(pointer: coarse)');
  const portrait = window.matchMedia('(orientation: portrait)');
  function updateTurnCard() { $('turn').hidden = !(phone.matches && portrait.matches); }
  for (const q of [phone, portrait]) q.addEventListener('change', updateTurnCard);
  updateTurnCard();
  document.addEventListener('touchend', () => { if (phone.matches && !document.fullscreenElement) setFullscreen(true); }, { once: true });

  // Browsers start sound only after a gesture: the first touch, click or key
  // resumes it, and the music goes on from where the game has it.
  function resumeSound() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume().catch(() => {});
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) document.addEventListener(type, resumeSound, true);

  // Leaving the page: whatever changed last goes to storage too.
  document.addEventListener('visibilitychange', () => { if (document.hidden) saveChangedFiles(); });
  window.addEventListener('pagehide', () => saveChangedFiles());

  const canvas = $('canvas');
  canvas.addEventListener('webglcontextlost', (e) => { e.preventDefault(); notice('The graphics were lost: reload the page.'); });

  window.Module = {
    canvas,
    arguments: args,
    preRun: [mountData],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => canvas.focus(),
    broltPage: {
      saved: 0,           // how many times the data folder reached the browser's storage
      exitCode: null,     // set when the run ends
      firstFrameAt: null, // ms from the start of the page's loading to its first drawn frame
      setFullscreen,
      saveChangedFiles,
      firstFrameShown() {
        this.firstFrameAt = performance.now();
        $('loading').hidden = true;
      },
      runEnded(code) {
        saveChangedFiles();
        this.exitCode = code;
        $('ended').hidden = false;
        window.dispatchEvent(new CustomEvent('brolt-ended', { detail: code }));
      },
      storageKept: () => storage !== null,
      syncPending: () => syncing || syncAgain,
    },
  };
})();
