// The browser build played in headless Chromium as a phone (landscape 915x412 at device scale
// 2.625, touch): a first session by touch alone (menu, level 1, driving, pause and resume, the
// finish, a shop), the store surviving a reload and a closed tab, a lost WebGL context rebuilt,
// and the menu's and level 1's pictures beside the desktop's. Also measures load time and frame
// times, beside a bare WebGL 2 page, and writes them to OUT/figures.json.
//
// usage: node phone_session.mjs [--web DIR] [--desktop BINARY] [--out DIR]
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? path.resolve(process.argv[at + 1]) : fallback;
};
const webDir = option('--web', path.join(root, 'build/web'));
const desktop = option('--desktop', path.join(root, 'build/release/drivesim'));
const out = option('--out', path.join(root, 'build/web-test'));
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });

const phone = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };
const figures = {};
const results = [];
const notes = [];
let failures = 0;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failures++;
    results.push(`FAIL ${name}: ${e.message}`);
    console.error(`FAIL ${name}:`, e.stack || e);
  }
  console.log(results[results.length - 1]);
}

function assert(ok, what) { if (!ok) throw new Error(what); }

// --- the server and the browser ---
function serve() {
  const server = spawn('python3', [path.join(root, 'tools/web_serve.py'), '--port', '0', '--quiet', webDir],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (d) => resolve({ server, url: d.toString().trim() }));
    server.once('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

function launch(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--use-gl=angle', '--use-angle=swiftshader',
                '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
                            userDataDir: profile, protocolTimeout: 120000 });
}

const log = [];
async function phonePage(browser, url) {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36' });
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  if (url) await page.goto(url);
  return page;
}

// --- talking to the game ---
const frames = (page) => page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun ? Module._drivesim_frame_count() : 0));

async function script(page, line) {
  const answer = await page.evaluate((l) => Module.ccall('drivesim_script', 'string', ['string'], [l]), line);
  const lines = answer.trim().split('\n');
  return { ok: lines[lines.length - 1] === 'ok', text: lines.slice(0, -1).join('\n') };
}

async function expect(page, line) {
  const r = await script(page, 'expect ' + line);
  assert(r.ok, `expect ${line}: ${r.text}`);
}

// Polls a check until it holds (the game runs in real time, at whatever pace the frames come).
async function until(page, line, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await script(page, 'expect ' + line);
    if (last.ok) return;
    await sleep(250);
  }
  throw new Error(`expect ${line} did not hold in ${seconds} s: ${last && last.text}`);
}

// Where a control is on the page, in CSS pixels (the game says where in drawable pixels).
async function where(page, target) {
  const r = await script(page, 'where ' + target);
  assert(r.ok, `where ${target}: ${r.text}`);
  const [, x, y] = r.text.split('\n').pop().split(' ').map(Number);
  const scale = await page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
  return { x: x / scale, y: y / scale };
}

// Real touches, through the DevTools protocol, as a phone's screen sends them.
// One DevTools session a page: a touch's start and end must come through the same one.
const sessions = new WeakMap();
async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i })) });
}
async function tap(page, target) {
  const p = await where(page, target);
  await touch(page, 'touchStart', [p]);
  await sleep(60);
  await touch(page, 'touchEnd', []);
  await sleep(150);
}

// How many interstitials have been shown (the check's complaint says).
async function interstitials(page) {
  const r = await script(page, 'expect ads interstitials 999999');
  const m = /(\d+)\s*$/.exec(r.text.trim());
  return m ? Number(m[1]) : 0;
}

// A full-screen ad that a button asks for comes up over the game; a finger closes it.
async function closeAdAfter(page, before, seconds = 5) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if ((await interstitials(page)) > before) {
      await waitFrames(page, 3);
      await tap(page, 'ad:close');
      return true;
    }
    await sleep(200);
  }
  return false;
}

async function waitFrames(page, n, seconds = 60) {
  const start = await frames(page);
  const end = Date.now() + seconds * 1000;
  while ((await frames(page)) < start + n) {
    assert(Date.now() < end, `${n} frames did not come in ${seconds} s`);
    await sleep(100);
  }
}

// The mean frame time over a few seconds of the page's own frames.
async function frameTime(page, seconds = 4) {
  return page.evaluate((s) => new Promise((resolve) => {
    const times = [];
    const t0 = performance.now();
    const step = (t) => {
      times.push(t);
      if (t - t0 < s * 1000) requestAnimationFrame(step);
      else resolve((times[times.length - 1] - times[0]) / (times.length - 1));
    };
    requestAnimationFrame(step);
  }), seconds);
}

// Both pictures brought down to 48x22 in the page, compared colour by colour (0..255).
async function pictureDifference(page, a, b) {
  const url = (f) => 'data:image/png;base64,' + fs.readFileSync(f).toString('base64');
  return page.evaluate(async (ua, ub) => {
    const small = async (u) => {
      const img = new Image();
      img.src = u;
      await img.decode();
      const c = new OffscreenCanvas(48, 22);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0, 48, 22);
      return g.getImageData(0, 0, 48, 22).data;
    };
    const [pa, pb] = [await small(ua), await small(ub)];
    let sum = 0;
    for (let i = 0; i < pa.length; i += 4) sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
    return sum / (pa.length / 4) / 3;
  }, url(a), url(b));
}

// The desktop's pictures of the same scenes at the same size, offscreen.
function desktopShots(width, height) {
  const shots = { menu: path.join(out, 'desktop_menu.png'), level: path.join(out, 'desktop_level1.png') };
  if (!fs.existsSync(desktop)) return null;
  const run = (scene, lines) => {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'drivesim-desktop-'));
    const file = path.join(data, 'shots.script');
    fs.writeFileSync(file, lines.join('\n') + '\nquit\n');
    const r = spawnSync(desktop, ['--data-dir', path.join(data, 'd'), '--scene', String(scene), '--window', `${width}x${height}`,
                                  '--script', file], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, encoding: 'utf8', timeout: 300000 });
    fs.rmSync(data, { recursive: true, force: true });
    assert(r.status === 0, `the desktop game's shots: ${r.stdout}${r.stderr}`.slice(-1500));
  };
  run(0, ['store set QualitySettings int 1', 'wait 3', `screenshot ${shots.menu}`]);
  // A full tank, as the page's level 1 has it from the menu: an empty one shows its panel over the road.
  run(1, ['store set QualitySettings int 1', 'store set SavedFuel float 50', 'wait 5', `screenshot ${shots.level}`]);
  return shots;
}

// --- the session ---
const started = Date.now();
const { server, url } = await serve();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'drivesim-chromium-'));
let browser = await launch(profile);
let page;

try {
  await check('the page loads and draws its first menu frame', async () => {
    page = await phonePage(browser, null);
    const t0 = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun && Module._drivesim_frame_count() >= 1,
                               { timeout: 120000, polling: 50 });
    figures.load_to_first_frame_ms = Date.now() - t0;
    await until(page, 'scene MainMenu');
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, document.querySelector('link[rel=manifest]') !== null]);
    assert(size[0] >= 2400 && size[1] >= 1080, `a canvas of the phone's device pixels, not ${size}`);
    assert(size[2], 'a web app manifest');
  });

  await check('a first session by touch: menu (sound starts), level 1, driving, pause, resume, finish, a shop', async () => {
    await script(page, 'ads delay load 0');
    await script(page, 'ads delay show 600');
    // The close control comes at once: this page's frames are slow, and a finger that came before
    // the countdown's end would leave the ad over the game's next tap.
    await script(page, 'ads delay close 0');
    // Past the loading screen: the menu's buttons are up, and its picture has settled.
    await until(page, 'active Canvas/MainMenu/Showroom true', 60);
    await sleep(3000);
    await page.screenshot({ path: path.join(out, 'web_menu.png') });
    const sound = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    const soundBefore = await sound();
    await tap(page, 'Canvas/MainMenu/Levels');
    // A phone's browser holds the page's sound until a person's first touch, which SDL's page
    // code answers by resuming it; this Chromium may let it run sooner (said in the figures).
    figures.sound_before_first_touch = soundBefore;
    await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running', { timeout: 10000 })
      .catch(async () => { throw new Error(`sound after the first touch: ${await sound()}`); });
    await until(page, 'active Canvas/SelectLevelsnow true', 20);
    await tap(page, 'Canvas/SelectLevelsnow/LevelList/Level1');
    await waitFrames(page, 2);
    await tap(page, 'Canvas/SelectLevelsnow/Play');
    await until(page, 'scene 1', 90);
    await until(page, 'active Canvas/ControlPanel/PauseButton true', 60);
    await sleep(2000);
    await page.screenshot({ path: path.join(out, 'web_level1.png') });
    // Gas held by a finger until the vehicle is under way.
    const gas = await where(page, 'control:gas');
    await touch(page, 'touchStart', [{ ...gas, id: 1 }]);
    await until(page, 'speed 3 300', 30);
    await touch(page, 'touchEnd', []);
    await tap(page, 'Canvas/ControlPanel/PauseButton');
    await until(page, 'timescale 0', 10);
    await expect(page, 'active Canvas/StopPanel true');
    await waitFrames(page, 10);
    await page.screenshot({ path: path.join(out, 'web_paused.png') });
    let ads = await interstitials(page);
    await tap(page, 'Canvas/StopPanel/Resume');
    await sleep(1500);
    if (await closeAdAfter(page, ads)) ads++;
    await until(page, 'timescale 1', 10);
    // The road to the zone is the desktop tests' business: the vehicle is put on the road a few
    // lengths short of the finish zone, and fingers drive it in and brake it to a stop there.
    await expect(page, 'active Canvas/StopPanel false');
    const brake = await where(page, 'control:brake');
    // Each try starts a little short of the zone at rest, rolls in on a short press of the gas and
    // brakes; the frames come at the page's pace, so a try that stops outside is tried again.
    let parked = false;
    const places = [];
    for (const start of [122, 124, 120, 125]) {
      const moved = await script(page, `teleport tag:Vehicle 4 0.3 ${start} 0`);
      assert(moved.ok, moved.text);
      await waitFrames(page, 10);
      await touch(page, 'touchStart', [{ ...gas, id: 3 }]);
      try { await until(page, 'near tag:Vehicle 4 0 130 5', 10); } catch { /* judged below */ }
      await touch(page, 'touchEnd', []);
      await touch(page, 'touchStart', [{ ...brake, id: 4 }]);
      await until(page, 'speed 0 1', 30);
      await sleep(500);
      await touch(page, 'touchEnd', []);
      try {
        await until(page, 'active Canvas/ParkButton true', 5);
        parked = true;
        break;
      } catch {
        places.push((await script(page, 'expect near tag:Vehicle 4 0 130 0.01')).text);
      }
    }
    assert(parked, `the park button after every try: ${places.join('; ')}`);
    await tap(page, 'Canvas/ParkButton');
    await until(page, 'store CurrentLevelUnlocked 1', 30);
    await until(page, 'active Canvas/FinishPanel true', 10);
    await page.screenshot({ path: path.join(out, 'web_finish.png') });
    await tap(page, 'Canvas/FinishPanel/Next');
    await closeAdAfter(page, ads, 10);
    await script(page, 'ads fill off');
    await until(page, 'scene 0', 60);
    // Past the menu's loading screen, whose frames may be slow to come.
    await until(page, 'active Canvas/MainMenu/Showroom true', 60);
    await waitFrames(page, 10);
    await tap(page, 'Canvas/MainMenu/Showroom');
    await until(page, 'active Canvas/SelectVehicle true', 30);
    await page.screenshot({ path: path.join(out, 'web_showroom.png') });
    await tap(page, 'Canvas/SelectVehicle/Back');
    await until(page, 'active Canvas/SelectVehicle false', 20);
  });

  await check('a lost WebGL context is rebuilt and the game goes on drawing', async () => {
    await page.screenshot({ path: path.join(out, 'web_before_context_loss.png') });
    await page.evaluate(() => { window.lost = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context'); window.lost.loseContext(); });
    await sleep(500);
    await page.evaluate(() => window.lost.restoreContext());
    await until(page, 'gl-rebuilds 1', 30);
    await waitFrames(page, 5);
    await page.screenshot({ path: path.join(out, 'web_after_context_loss.png') });
    const shot = await pictureDifference(page, path.join(out, 'web_before_context_loss.png'), path.join(out, 'web_after_context_loss.png'));
    assert(shot < 20, `the picture looks as before the loss (difference ${shot.toFixed(1)})`);
  });

  await check('a hidden page pauses and saves; shown again it goes on', async () => {
    await script(page, 'store set WebTestMark int 7');
    await page.evaluate(() => { Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true }); document.dispatchEvent(new Event('visibilitychange')); });
    await until(page, 'log "the app went to the background"', 10);
    await page.waitForFunction(() => Module.storeSync.done > 0 && !Module.storeSync.running, { timeout: 20000 });
    await page.evaluate(() => { Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true }); document.dispatchEvent(new Event('visibilitychange')); });
    await until(page, 'log "the app came back to the foreground"', 10);
    await waitFrames(page, 5);
  });

  await check('the store survives a reload', async () => {
    await script(page, 'store set QualitySettings int 1');
    await waitFrames(page, 3);
    await page.waitForFunction(() => !Module.storeSync.running && !Module.storeSync.again, { timeout: 20000 });
    await page.reload();
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun && Module._drivesim_frame_count() >= 1, { timeout: 120000 });
    await until(page, 'scene MainMenu');
    await expect(page, 'store CurrentLevelUnlocked 1');
    await expect(page, 'store WebTestMark 7');
    await expect(page, 'store QualitySettings 1');
  });

  await check('frame times at quality 1: menu, level 1, a bare WebGL 2 page', async () => {
    await waitFrames(page, 30);
    figures.menu_frame_ms = await frameTime(page);
    await tap(page, 'Canvas/MainMenu/Levels');
    await until(page, 'active Canvas/SelectLevelsnow true', 20);
    await tap(page, 'Canvas/SelectLevelsnow/LevelList/Level1');
    await waitFrames(page, 2);
    await tap(page, 'Canvas/SelectLevelsnow/Play');
    await until(page, 'scene 1', 90);
    await until(page, 'active Canvas/ControlPanel/PauseButton true', 60);
    await waitFrames(page, 30);
    figures.level1_frame_ms = await frameTime(page);
    const bare = await phonePage(browser, null);
    await bare.setContent(fs.readFileSync(path.join(root, 'tests/web/bare_webgl.html'), 'utf8'));
    await bare.waitForFunction(() => window.drawn > 30, { timeout: 60000 });
    figures.bare_webgl2_frame_ms = await frameTime(bare);
    await bare.close();
    await page.bringToFront();
  });

  await check('the store survives a closed tab and a new browser', async () => {
    await script(page, 'store set WebTestMark int 8');
    await waitFrames(page, 3);
    await page.waitForFunction(() => !Module.storeSync.running && !Module.storeSync.again, { timeout: 20000 });
    await page.close({ runBeforeUnload: true });
    await browser.close();
    browser = await launch(profile);
    page = await phonePage(browser, url);
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun && Module._drivesim_frame_count() >= 1, { timeout: 120000 });
    await until(page, 'scene MainMenu');
    await expect(page, 'store WebTestMark 8');
    await expect(page, 'store CurrentLevelUnlocked 1');
  });

  await check('the service worker keeps the game for offline play', async () => {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true), { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('drivesim-')));
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    for (const f of ['/drivesim.wasm', '/drivesim.data', '/drivesim.js', '/index.html'])
      assert(cached.includes(f), `${f} in the offline cache (have ${cached.join(' ')})`);
    server.kill();
    await sleep(300);
    const offline = await phonePage(browser, url);
    await offline.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun && Module._drivesim_frame_count() >= 1, { timeout: 120000 });
    await offline.close();
  });

  await check("the menu and level 1 look like the desktop's", async () => {
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const shots = desktopShots(size[0], size[1]);
    if (!shots) { results.push(`skip desktop comparison: no ${desktop}`); return; }
    figures.menu_difference = await pictureDifference(page, shots.menu, path.join(out, 'web_menu.png'));
    figures.level1_difference = await pictureDifference(page, shots.level, path.join(out, 'web_level1.png'));
    // A mean difference of a few levels in 255 at this small size: the same scene, its colours
    // and layout; a missing sky, UI or road shows as tens.
    assert(figures.menu_difference < 25, `the menu differs by ${figures.menu_difference.toFixed(1)}`);
    assert(figures.level1_difference < 35, `level 1 differs by ${figures.level1_difference.toFixed(1)}`);
  });
} finally {
  await browser.close().catch(() => {});
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}

for (const f of ['drivesim.wasm', 'drivesim.js', 'drivesim.data']) {
  const bytes = fs.readFileSync(path.join(webDir, f));
  figures[`${f}_bytes`] = bytes.length;
  figures[`${f}_gzip_bytes`] = (await import('node:zlib')).gzipSync(bytes, { level: 9 }).length;
}
figures.test_seconds = (Date.now() - started) / 1000;
if (notes.length) figures.notes = notes;
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
fs.writeFileSync(path.join(out, 'console.log'), log.join('\n') + '\n');
console.log(JSON.stringify(figures, null, 2));
if (failures) console.log(`the page's console is in ${path.join(out, 'console.log')}`);
console.log(`web: ${results.length - failures} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
