// The page around the game: the canvas filling the screen, the first tap asking for full screen
// and landscape, the saved game copied to IndexedDB after each commit and when the page is
// hidden or left, and the service worker that keeps the game playable offline.
'use strict';

const canvas = document.getElementById('canvas');
const statusLine = document.getElementById('status');

// Copies /data to IndexedDB; a copy asked for while one runs follows it, so none is lost.
const storeSync = { running: false, again: false, done: 0 };
function syncStore() {
  if (storeSync.running) { storeSync.again = true; return; }
  storeSync.running = true;
  FS.syncfs(false, (err) => {
    storeSync.running = false;
    if (err) console.error('drivesim: the saved game could not be written to IndexedDB: ' + err);
    else storeSync.done++;
    if (storeSync.again) { storeSync.again = false; syncStore(); }
  });
}

var Module = {
  canvas,
  syncStore,
  storeSync,
  firstFrameAt: 0,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => { statusLine.textContent = text; statusLine.hidden = !text; },
  monitorRunDependencies: () => {},
  onRuntimeInitialized: () => { statusLine.hidden = true; },
  onGameOver: () => { Module.setStatus('The game has ended. Reload the page to play again.'); },
};

// The drawing buffer follows the canvas's size on screen in device pixels, as a phone's is.
function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const w = Math.round(canvas.clientWidth * ratio), h = Math.round(canvas.clientHeight * ratio);
  if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
}
window.addEventListener('resize', fitCanvas);
fitCanvas();

// The first tap asks for the whole screen and landscape; a browser that says no keeps the page.
function askForScreen() {
  const root = document.documentElement;
  const full = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : null;
  const lock = () => { if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {}); };
  if (full && full.then) full.then(lock, () => {}); else lock();
}
['touchend', 'mouseup', 'keyup'].forEach((type) => window.addEventListener(type, askForScreen, { once: true, capture: true }));

// Hidden: the game pauses and saves now (no frame may follow); shown: it goes on.
function pageHidden() {
  if (typeof Module._drivesim_page_hidden === 'function') Module._drivesim_page_hidden();
  if (typeof FS !== 'undefined') syncStore();
}
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') pageHidden();
  else if (typeof Module._drivesim_page_shown === 'function') Module._drivesim_page_shown();
});
window.addEventListener('pagehide', pageHidden);

if ('serviceWorker' in navigator && location.protocol !== 'file:' && !/[?&]nosw\b/.test(location.search)) {
  navigator.serviceWorker.register('sw.js').catch((err) => console.warn('drivesim: no offline copy: ' + err));
}
