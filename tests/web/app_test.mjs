// The browser build as a phone app, in headless Chromium: a browser without WebGL is told so
// before anything large downloads; one game per browser (a second tab waits, and a copy that
// cannot know of the other never writes over its save); Exit and the back gesture in a tab;
// the canvas inside a notched phone's safe area; the ride pauses when the phone turns upright
// or fullscreen is left, and fullscreen comes back with the next tap; the manifest and its
// icons; the service worker: a second start with the server gone reaches a ride and keeps
// the save, and a new build replaces the cached one at the next start and says so.
//   node app_test.mjs [SITE_DIR]   (default: the web build's site folder)
// The score server serves the page (BP_SERVER names it). BP_CHROMIUM names the browser.
// Screenshots go to BP_WEB_SHOTS; BP_APP_TEST=tabs,exit,... runs only those parts.
import { cpSync, existsSync, mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';
import { browserArgs, findChromium } from './chromium.mjs';
import { defaultWebDir, startScoreServer } from './score_server.mjs';
import {
  centre, check, failed, openGame, rideLevel, shown, sleep, startGame, status, tap, tapElement, tapObject,
  waitFor, waitForPage,
} from './game_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const source = resolve(here, '../..');
const buildDir = resolve(process.argv[2] || defaultWebDir);
const shots = process.env.BP_WEB_SHOTS || '';
const work = mkdtempSync(join(tmpdir(), 'bp-app-test-'));

let profiles = 0;
// A browser with its own profile: its own IndexedDB, caches and service workers.
async function launch() {
  return puppeteer.launch({ executablePath: findChromium(), args: browserArgs(), userDataDir: join(work, `profile-${++profiles}`), headless: true });
}

// A copy of the site, so a test can make a "new build" of it.
function copyBuild(to) {
  cpSync(buildDir, to, { recursive: true });
  return to;
}

// The score server on the site; a port of its own, or the one a stopped server had.
async function serveDir(dir, port = 0) {
  const server = await startScoreServer({ web: dir, args: port ? ['--listen', `127.0.0.1:${port}`] : [] });
  return { url: `${server.url}/`, port: server.port, stop: () => server.stop() };
}

const shot = async (page, name) => { if (shots) await page.screenshot({ path: join(shots, name) }); };
// Chromium's note that SDL's touch handler asked to cancel a touch it could not is an
// intervention, not a fault of the page; nor is a 404 from the score server's API, which is how
// it says a board has no best run yet or the player no place on it.
const apiNotFound = (l) => /^Failed to load resource: .* 404/.test(l.text) && /\/v1\/boards\//.test(l.url || '');
const problems = (logs) => logs.filter((l) => (l.type === 'error' || l.type === 'pageerror') &&
                                              !/^Ignored attempt to cancel a touch/.test(l.text) && !apiNotFound(l));
const save = (page) => status(page).then((s) => s && s.save);

// 1. No WebGL: the page says so, loads none of the game and throws nothing.
async function noWebGL(url) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const fetched = [];
    page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
      };
    });
    await page.goto(url, { waitUntil: 'load' });
    await sleep(1500);
    const text = await page.evaluate(() => document.getElementById('errorText').textContent);
    check(await shown(page, 'error') && /WebGL/.test(text), `without WebGL the page says so ("${text.slice(0, 50)}...")`);
    const game = fetched.filter((p) => /\.(js|wasm|data)$/.test(p) && !p.endsWith('sw.js'));
    check(game.length === 0, `without WebGL none of the game is downloaded (${game.join(', ') || 'nothing'})`);
    check(errors.length === 0, `without WebGL nothing throws (${errors.join('; ') || 'no errors'})`);
  } finally {
    await browser.close();
  }
}

// 2. Two tabs: the second waits while the first plays, then starts with the first one's save.
async function twoTabs(url) {
  const browser = await launch();
  try {
    const a = await openGame(browser, url);
    await startGame(a.page);
    await rideLevel(a.page);
    const played = await save(a.page);
    const wasmLoads = [];
    const b = await browser.newPage();
    await b.setViewport({ width: 1280, height: 720, hasTouch: true, isMobile: true });
    b.on('request', (r) => { if (r.url().endsWith('.wasm')) wasmLoads.push(r.url()); });
    await b.goto(url, { waitUntil: 'domcontentloaded' });
    await waitForPage(b, 'the second tab to say the game is open elsewhere', () =>
      !document.getElementById('elsewhere').classList.contains('hidden'));
    await sleep(1000);
    await shot(b, 'app-elsewhere.png');
    check(await b.evaluate(() => !window.Module || !Module.calledRun) && wasmLoads.length === 0,
          'a second tab says the game is open elsewhere and does not start it');
    // The first tab plays on meanwhile (a tab in the background is paused), and its save is
    // what the second tab gets.
    await a.page.bringToFront();
    await tapObject(a.page, 'PauseButton').catch(() => {});
    await waitFor(a.page, 'the pause', (s) => s.timeScale === 0);
    await tapObject(a.page, 'PauseMenuButton');
    await waitFor(a.page, 'the menu', (s) => s.scene === 0);
    await sleep(500);
    await a.page.close();
    await waitFor(b, 'the game in the second tab once the first closes', (s) => s.scene === 0 && s.frames > 2, 60000);
    const got = await save(b);
    check(got && got.adsCount === played.adsCount && played.adsCount >= 1,
          `the second tab starts when the first closes, with its save (adsCount ${got?.adsCount}, played ${played.adsCount})`);
    await b.close();
  } finally {
    await browser.close();
  }
}

// 3. Two copies that cannot see each other (no locks, no channels): the one that read the save
// before the other wrote it stops instead of writing over it.
async function staleCopy(url) {
  const browser = await launch();
  const blind = () => { delete Navigator.prototype.locks; delete window.BroadcastChannel; };
  try {
    const open = async () => {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 720, hasTouch: true, isMobile: true });
      await page.evaluateOnNewDocument(blind);
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      await startGame(page);
      return page;
    };
    // B opens first and keeps what it read; A opens after it and plays.
    const b = await open();
    await sleep(1000);
    const a = await open();
    // A counts two run starts (the ride, a retry); B, still holding the save from before, one.
    await a.bringToFront();
    await rideLevel(a);
    await tapObject(a, 'PauseButton');
    await waitFor(a, 'the pause', (s) => s.timeScale === 0);
    await tapObject(a, 'PauseRetryButton');
    await waitFor(a, 'the retried ride', (s) => s.scene === 6 && s.frames > 2 && s.timeScale === 1 && s.save.adsCount === 2);
    await sleep(800);
    await b.bringToFront();
    await rideLevel(b).catch(() => null);
    await waitForPage(b, 'the stale copy to stop', () => !document.getElementById('ended').classList.contains('hidden'));
    const said = await b.evaluate(() => document.getElementById('endedText').textContent);
    check(/another tab/.test(said), `a copy whose save another copy wrote stops and says so ("${said.slice(0, 60)}...")`);
    await shot(b, 'app-stale.png');
    await a.close();
    await b.close();
    const c = await open();
    const kept = await save(c);
    check(kept && kept.adsCount === 2, `the other copy's save is kept (adsCount ${kept?.adsCount}, 2 written)`);
    await c.close();
  } finally {
    await browser.close();
  }
}

// 4. Exit in a tab, and the back gesture: back a screen, pause a ride, and on the main menu
// the same as Exit.
async function exitAndBack(url) {
  const browser = await launch();
  try {
    let { page } = await openGame(browser, url);
    await startGame(page);
    check(await page.evaluate(() => history.state && history.state.balancepoint === true),
          'the game keeps a history entry of its own once it starts');
    await tapObject(page, 'ShopButton');
    await waitFor(page, 'the shop', (s) => s.scene === 7);
    await page.evaluate(() => history.back());
    await waitFor(page, 'back from the shop', (s) => s.scene === 0, 5000);
    check(page.url().startsWith(url), 'the back gesture in the shop goes back to the menu and stays on the page');
    await tapObject(page, 'FreePlayButton');
    await waitFor(page, 'free play', (s) => s.scene === 9 && s.bike && s.timeScale === 1);
    await sleep(500);
    await page.evaluate(() => history.back());
    const paused = await waitFor(page, 'the back gesture to pause the ride', (s) => s.timeScale === 0, 5000).catch(() => null);
    check(paused && paused.scene === 9, 'the back gesture in a ride pauses it');
    await shot(page, 'app-back-paused.png');
    await tapObject(page, 'PauseFinishButton');
    await waitFor(page, 'the menu', (s) => s.scene === 0);
    const before = await save(page);
    await page.evaluate(() => history.back());
    await waitForPage(page, 'the ended screen after back on the menu', () =>
      !document.getElementById('ended').classList.contains('hidden'), null, 5000);
    check(true, 'the back gesture on the main menu ends the game as Exit does');
    await page.close();

    ({ page } = await openGame(browser, url));
    await startGame(page);
    const f0 = (await status(page)).frames;
    await tapObject(page, 'ExitButton');
    await waitForPage(page, 'the ended screen', () => !document.getElementById('ended').classList.contains('hidden'));
    await shot(page, 'app-ended.png');
    const f1 = (await status(page)).frames;
    await sleep(500);
    const f2 = (await status(page)).frames;
    check(f2 === f1 && f1 > f0, `Exit stops the game and the page says the tab can be closed (frames ${f1} then ${f2})`);
    await tapElement(page, 'againButton');
    await waitFor(page, 'the game again', (s) => s.scene === 0 && s.frames > 2, 60000);
    const again = await save(page);
    check(again && before && again.adsCount === before.adsCount, `Play again starts the game anew with its save (adsCount ${again?.adsCount})`);
    await page.close();
  } finally {
    await browser.close();
  }
}

// 5. A notched phone (844x390 at DPR 3, 47 px side insets, a 21 px home bar): the game keeps
// inside the safe area; turning upright pauses the ride; leaving fullscreen pauses it too,
// and the next tap takes fullscreen back.
async function phone(url) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const cdp = await page.createCDPSession();
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const insets = { top: 0, left: 47, right: 47, bottom: 21 };
    const overridden = await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets }).then(() => true, () => false);
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await startGame(page);
    await tapObject(page, 'FreePlayButton');
    await waitFor(page, 'free play', (s) => s.scene === 9 && s.bike);
    await sleep(600);
    if (overridden) {
      const r = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
      check(r.left === 47 && r.right === 844 - 47 && r.bottom === 390 - 21,
            `the canvas keeps to the safe area (${r.left},${r.top} to ${r.right},${r.bottom})`);
      const inside = [];
      for (const name of ['PauseButton', 'UpButton', 'DownButton']) {
        const p = await centre(page, name);
        inside.push(`${name} ${Math.round(p.x)},${Math.round(p.y)}`);
        check(p.x > 47 + 20 && p.x < 844 - 47 - 20 && p.y < 390 - 21 - 20, `${name} is clear of the insets (${inside.at(-1)})`);
      }
    } else {
      check(false, 'this Chromium cannot emulate safe-area insets');
    }
    await shot(page, 'app-insets-844x390.png');

    const full = await page.evaluate(() => !!document.fullscreenElement);
    console.log(`fullscreen after the start tap: ${full}`);
    if (full) {
      await page.evaluate(() => document.exitFullscreen());
      const p = await waitFor(page, 'leaving fullscreen to pause', (s) => s.timeScale === 0, 5000).catch(() => null);
      check(p !== null, 'leaving fullscreen pauses the ride');
      await shot(page, 'app-pause-touch-844x390.png');  // the touch controls' help, to look at
      await tapObject(page, 'ResumeButton');
      await waitFor(page, 'the ride again', (s) => s.timeScale === 1, 5000);
      const back = await waitForPage(page, 'fullscreen again', () => !!document.fullscreenElement, null, 5000).catch(() => false);
      check(back, 'the Resume tap takes fullscreen back');
    } else {
      check(false, 'the start tap on a phone asks for fullscreen');
    }

    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const up = await waitFor(page, 'turning upright to pause', (s) => s.timeScale === 0, 5000).catch(() => null);
    check(up && up.scene === 9 && await shown(page, 'rotate'), 'turning the phone upright pauses the ride and asks to turn it back');
    await shot(page, 'app-upright.png');
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await sleep(500);
    const still = await status(page);
    check(still.timeScale === 0 && !(await shown(page, 'rotate')), 'turned back, the ride waits paused for the player');
    await page.close();
  } finally {
    await browser.close();
  }
}

// PNG width and height from its header.
function pngSize(bytes) {
  const b = Buffer.from(bytes);
  return b.toString('ascii', 1, 4) === 'PNG' ? `${b.readUInt32BE(16)}x${b.readUInt32BE(20)}` : 'not a PNG';
}

// 6. The manifest and its icons; the service worker: offline start, then a new build.
async function installable() {
  const dir = copyBuild(join(work, 'site'));
  let server = await serveDir(dir);
  const url = server.url;
  const browser = await launch();
  try {
    let { page, logs } = await openGame(browser, url, { width: 915, height: 412, deviceScaleFactor: 2.625 });
    const manifest = await page.evaluate(async () => {
      const href = document.querySelector('link[rel=manifest]').href;
      const m = await (await fetch(href)).json();
      const icons = [];
      for (const i of m.icons) {
        const bytes = new Uint8Array(await (await fetch(new URL(i.src, href))).arrayBuffer());
        icons.push({ ...i, bytes: Array.from(bytes.slice(0, 32)) });
      }
      const touch = document.querySelector('link[rel=apple-touch-icon]');
      const touchBytes = Array.from(new Uint8Array(await (await fetch(touch.href)).arrayBuffer()).slice(0, 32));
      return { m, icons, touchBytes };
    });
    const m = manifest.m;
    check(m.name === 'Balance Point' && m.display === 'fullscreen' && /landscape/.test(m.orientation) &&
          /^#/.test(m.theme_color) && m.start_url, 'the manifest names the game, fullscreen, landscape, a theme colour');
    for (const size of ['192x192', '512x512']) {
      const icon = manifest.icons.find((i) => i.sizes === size && i.type === 'image/png');
      check(icon && pngSize(icon.bytes) === size, `the manifest's ${size} icon is a PNG of that size`);
    }
    check(pngSize(manifest.touchBytes) === '180x180', `the apple-touch-icon is a 180x180 PNG (${pngSize(manifest.touchBytes)})`);

    await startGame(page);
    await rideLevel(page);
    await shot(page, 'app-ride-915x412.png');
    const files = Object.keys(JSON.parse(/const FILES = (\{[^}]*\})/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1]));
    const cached = await waitForPage(page, 'the service worker to keep the game', async (want) => {
      const reg = await navigator.serviceWorker.getRegistration();
      if (!reg || !reg.active) return null;
      const names = await caches.keys();
      for (const n of names) {
        const c = await caches.open(n);
        const have = (await c.keys()).map((r) => new URL(r.url).pathname.slice(1));
        if (want.every((f) => have.includes(f))) return have;
      }
      return null;
    }, files, 60000).catch(() => null);
    check(cached !== null, `the service worker keeps the game's ${files.length} files (${files.join(', ')})`);
    const played = await save(page);
    await tapObject(page, 'PauseButton');
    await waitFor(page, 'the pause', (s) => s.timeScale === 0);
    await tapObject(page, 'PauseMenuButton');
    await waitFor(page, 'the menu', (s) => s.scene === 0);
    await sleep(500);
    const bad = problems(logs);
    check(bad.length === 0, `the manifest and the service worker load without console errors (${bad.map((l) => `${l.text} ${l.url || ''}`).join('; ') || 'none'})`);
    const warnings = logs.filter((l) => l.type === 'warn' || l.type === 'warning');
    const debug = logs.filter((l) => l.type === 'debug');
    console.log(`console: ${warnings.length} warnings, ${debug.length} game log lines`);
    for (const w of warnings) console.log(`  warning: ${w.text}`);
    check(debug.length > 0 && warnings.length < debug.length,
          `the game's log lines go to the console as debug lines, not warnings (${debug.length} debug, ${warnings.length} warnings)`);
    await page.close();

    // The server gone: the game still starts, rides and keeps its save.
    await server.stop();
    ({ page, logs } = await openGame(browser, url, { width: 915, height: 412, deviceScaleFactor: 2.625 }));
    await startGame(page);
    const offline = await save(page);
    check(offline && offline.adsCount === played.adsCount, `offline, the game starts with its save (adsCount ${offline?.adsCount})`);
    await rideLevel(page);
    check((await save(page)).adsCount === played.adsCount + 1, 'offline, a level ride starts and its run start is counted');
    await shot(page, 'app-offline-ride.png');
    await sleep(500);  // IndexedDB writes are asynchronous
    await page.close();

    // A new build on the same address: the next start keeps the cached game and fetches the
    // new one; the start after that runs the new one and says so.
    writeFileSync(join(dir, 'icon.svg'), readFileSync(join(dir, 'icon.svg'), 'utf8') + '\n<!-- new build -->\n');
    for (const f of ['icon.svg', 'sw.js']) for (const z of ['.br', '.gz']) rmSync(join(dir, f + z), { force: true });
    execFileSync('cmake', [`-DDIR=${dir}`, `-DTEMPLATE=${join(source, 'web/sw.js')}`, '-P', join(source, 'web/service_worker.cmake')]);
    server = await serveDir(dir, server.port);
    ({ page, logs } = await openGame(browser, url));
    await startGame(page);
    const ready = await waitForPage(page, 'the new build to be fetched', () => {
      const n = document.getElementById('notice');
      return !n.classList.contains('hidden') && n.textContent;
    }, null, 60000).catch(() => '');
    check(/next time/.test(ready), `a new build is fetched in the background and the page says so ("${ready}")`);
    const oldIcon = await page.evaluate(async () => (await (await fetch('icon.svg')).text()).includes('new build'));
    check(!oldIcon, 'the running game keeps its own build meanwhile');
    await page.close();
    ({ page, logs } = await openGame(browser, url));
    await startGame(page);
    const said = await page.evaluate(() => document.getElementById('notice').textContent);
    const newIcon = await page.evaluate(async () => (await (await fetch('icon.svg')).text()).includes('new build'));
    check(newIcon && /updated/.test(said), `the next start runs the new build and says so ("${said}")`);
    const kept = await save(page);
    check(kept && kept.adsCount === played.adsCount + 1, `the save outlives the update (adsCount ${kept?.adsCount}, ${played.adsCount + 1} saved)`);
    await shot(page, 'app-updated.png');
    await page.close();
  } finally {
    await browser.close();
    await server.stop();
  }
}

// 7. Screenshots of the page at the phone shapes, to look at.
async function shapes(url) {
  if (!shots) return;
  const browser = await launch();
  try {
    for (const [w, h, dpr] of [[915, 412, 2.625], [844, 390, 3], [412, 915, 2.625]]) {
      const { page } = await openGame(browser, url, { width: w, height: h, deviceScaleFactor: dpr });
      await startGame(page);
      await sleep(500);
      await shot(page, `app-menu-${w}x${h}.png`);
      await page.close();
    }
  } finally {
    await browser.close();
  }
}

async function main() {
  if (!existsSync(join(buildDir, 'index.html'))) throw new Error(`no build in ${buildDir}`);
  if (!existsSync(join(buildDir, 'sw.js'))) throw new Error(`no service worker in ${buildDir}`);
  if (shots) mkdirSync(shots, { recursive: true });
  const server = await serveDir(buildDir);
  try {
    const only = process.env.BP_APP_TEST || '';
    const run = async (name, fn) => {
      if (only && !only.split(',').includes(name)) return;
      console.log(`== ${name}`);
      try { await fn(); } catch (e) { check(false, `${name}: ${e.stack || e}`); }
    };
    await run('webgl', () => noWebGL(server.url));
    await run('tabs', () => twoTabs(server.url));
    await run('stale', () => staleCopy(server.url));
    await run('exit', () => exitAndBack(server.url));
    await run('phone', () => phone(server.url));
    await run('install', () => installable());
    await run('shapes', () => shapes(server.url));
  } finally {
    await server.stop();
    rmSync(work, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(failed() ? `${failed()} check(s) failed` : 'app test passed');
  process.exit(failed() ? 1 : 0);
}, (e) => {
  console.error(`app test failed: ${e.stack || e}`);
  process.exit(1);
});
