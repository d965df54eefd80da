// Plays the browser build in headless Chromium with touch, as a phone would: menu -> chapter
// -> level -> ride with the throttle held until the front lifts -> pause -> menu; then reloads
// the page and checks that the run's progress is still there; then plants a damaged save in
// IndexedDB and checks that the game sets it aside and starts.
//   node browser_test.mjs [BUILD_DIR]   (default: the web build's site folder)
// The score server serves the page (BP_SERVER names it). BP_CHROMIUM names the browser
// (default: chromium on PATH). Screenshots go to BP_WEB_SHOTS.
import { existsSync, mkdirSync, statSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { browserArgs, findChromium } from './chromium.mjs';
import { defaultWebDir, startScoreServer } from './score_server.mjs';
import { centre, sleep, status, waitFor } from './game_page.mjs';

const buildDir = resolve(process.argv[2] || defaultWebDir);
const shots = process.env.BP_WEB_SHOTS || '';
let origin = '';

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// Fingers on the page's touch screen; each finger is its own handle, so two can be down at once.
class Touch {
  constructor(page) { this.screen = page.touchscreen; }
  async tap(p) {
    const f = await this.screen.touchStart(p.x, p.y);
    await sleep(80);
    await f.end();
    await sleep(80);
  }
}

async function tapObject(page, touch, name) {
  await touch.tap(await centre(page, name));
}

// Taps an object once it is on screen (a panel may still be opening).
async function tapWhenShown(page, touch, name, ms = 10000) {
  const until = Date.now() + ms;
  for (;;) {
    try { return await tapObject(page, touch, name); } catch (e) {
      if (Date.now() > until) throw e;
      await new Promise((r) => setTimeout(r, 100));
    }
  }
}

async function openGame(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push(`pageerror: ${e.message}`));
  const t0 = Date.now();
  await page.goto(`${origin}/`, { waitUntil: 'domcontentloaded' });
  const menu = await waitFor(page, 'the main menu', (s) => s.scene === 0 && s.frames > 2, 30000);
  return { page, logs, firstMenuMs: Date.now() - t0, menu };
}

async function main() {
  if (!existsSync(join(buildDir, 'index.html'))) throw new Error(`no build in ${buildDir}`);
  if (shots) mkdirSync(shots, { recursive: true });
  // What the server sends: each file, or its precompressed sibling when there is one.
  const size = (n) => (existsSync(join(buildDir, n)) ? statSync(join(buildDir, n)).size : null);
  const sizes = readdirSync(buildDir).filter((f) => !/\.(br|gz)$/.test(f))
    .map((f) => ({ f, plain: size(f), gz: size(`${f}.gz`) ?? size(f), br: size(`${f}.br`) ?? size(f) }));
  const total = sizes.reduce((a, s) => ({ plain: a.plain + s.plain, gz: a.gz + s.gz, br: a.br + s.br }), { plain: 0, gz: 0, br: 0 });
  const mb = (n) => (n / 1e6).toFixed(2);
  console.log(`download: ${mb(total.plain)} MB plain, ${mb(total.gz)} MB gzip, ${mb(total.br)} MB Brotli`);
  for (const s of sizes) console.log(`  ${s.f}: ${mb(s.plain)} MB, ${mb(s.gz)} MB gzip, ${mb(s.br)} MB Brotli`);

  const server = await startScoreServer({ web: buildDir });
  origin = server.url;
  const args = browserArgs();
  const userDataDir = join(process.env.TMPDIR || '/tmp', `bp-web-${process.pid}`);
  const browser = await puppeteer.launch({ executablePath: findChromium(), args, userDataDir, headless: true });
  try {
    // 1. Menu -> chapters -> levels -> ride, by touch.
    let { page, logs, firstMenuMs } = await openGame(browser);
    console.log(`first drawn menu ${firstMenuMs} ms after navigation`);
    check(true, 'the main menu comes up');
    const touch = new Touch(page);
    // The page's start button, as a finger presses it.
    const b = await page.evaluate(() => {
      const r = document.getElementById('startButton').getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await touch.tap(b);
    check(await page.evaluate(() => document.getElementById('start').classList.contains('hidden')),
          'a tap on the start button opens the game');
    if (shots) await page.screenshot({ path: join(shots, 'menu.png') });
    const before = await page.evaluate(() => JSON.parse(UTF8ToString(Module._bp_status())));
    await tapObject(page, touch, 'PlayButton');
    // A new player's first Play offers the slides; this one just plays.
    await tapWhenShown(page, touch, 'JustPlayButton');
    await waitFor(page, 'chapter selection', (s) => s.scene === 3);
    await tapObject(page, touch, 'EnterButton');
    await waitFor(page, 'level selection', (s) => s.scene === 5);
    await tapObject(page, touch, 'PlayButton');
    await waitFor(page, 'the ride', (s) => s.scene === 6 && s.bike);
    check(true, 'Play -> chapter -> level -> Play reaches the ride');

    // 2. Hold the throttle pad (and touch the brake pad with a second finger, let go) until
    // the front lifts.
    const gas = await centre(page, 'GasPad');
    const brake = await centre(page, 'BrakePad');
    // The throttle opens as the thumb slides down the pad; a second finger presses the brake
    // meanwhile and lets go, and the throttle finger stays down.
    const thumb = await touch.screen.touchStart(gas.x, gas.y);
    for (let i = 1; i <= 10; i++) {
      await thumb.move(gas.x, gas.y + i * 18);
      await sleep(16);
    }
    const second = await touch.screen.touchStart(brake.x, brake.y);
    await sleep(60);
    await second.end();
    const lifted = await waitFor(page, 'the front to lift', (s) => s.bike && s.bike.upAngle > 15 && s.bike.upAngle < 180, 15000);
    check(lifted.bike.upAngle > 15, `the throttle lifts the front (${lifted.bike.upAngle} degrees)`);
    if (shots) await page.screenshot({ path: join(shots, 'ride.png') });
    const f0 = (await status(page)).frames;
    const t0 = Date.now();
    await sleep(2000);
    const f1 = (await status(page)).frames;
    console.log(`ride: ${((f1 - f0) / ((Date.now() - t0) / 1000)).toFixed(1)} frames a second`);
    await thumb.end();

    // 3. Pause, then the menu.
    await tapObject(page, touch, 'PauseButton');
    await waitFor(page, 'the pause', (s) => s.timeScale === 0);
    await tapObject(page, touch, 'PauseMenuButton');
    await waitFor(page, 'the main menu again', (s) => s.scene === 0);
    check(true, 'pause and the menu button lead back to the main menu');
    const adsCount = await page.evaluate(() => JSON.parse(UTF8ToString(Module._bp_status())).save);
    await sleep(500);  // IndexedDB writes are asynchronous

    // 4. Reload: the save is still there (the run start was counted and saved).
    await page.close();
    ({ page, logs } = await openGame(browser));
    const after = await status(page);
    check(after.save && adsCount && after.save.adsCount === adsCount.adsCount && after.save.adsCount >= 1,
          `the save survives a reload (adsCount ${after.save?.adsCount}, was ${adsCount?.adsCount})`);
    check(before.save && after.save.adsCount === before.save.adsCount + 1,
          'the counted run start is in the reloaded save');

    // 5. A damaged save in IndexedDB is set aside and the game still starts.
    await page.evaluate(() => {
      FS.writeFile('/data/Save.json', 'not a save at all');
      return new Promise((ok) => FS.syncfs(false, ok));
    });
    await page.close();
    ({ page, logs } = await openGame(browser));
    const kept = await page.evaluate(() => FS.readdir('/data').filter((n) => n.startsWith('Save.json.damaged')));
    check(kept.length >= 1, `a damaged save is kept aside (${kept.join(', ')}) and the menu starts`);
    const fresh = await status(page);
    check(fresh.save && fresh.save.coins === 0, 'the game starts from a fresh record');

    // 6. Free play on the keyboard: throttle on D, a lane change on the Up arrow, Escape pauses.
    const keys = new Touch(page);
    await page.evaluate(() => document.getElementById('startButton').click());
    await keys.tap(await centre(page, 'FreePlayButton'));
    await waitFor(page, 'free play', (s) => s.scene === 9 && s.bike);
    await page.keyboard.down('KeyD');
    await waitFor(page, 'speed for a lane change', (s) => s.bike.speed > 30, 15000);
    const lane0 = (await status(page)).freePlay.lane;
    await page.keyboard.press('ArrowUp');
    const moved = await waitFor(page, 'the lane change', (s) => s.freePlay.lane !== lane0, 5000).catch(() => null);
    check(moved !== null, `the Up arrow changes lanes in free play (${lane0} -> ${moved?.freePlay.lane})`);
    await page.keyboard.up('KeyD');
    if (shots) await page.screenshot({ path: join(shots, 'freeplay.png') });
    await page.keyboard.press('Escape');
    await waitFor(page, 'the free-play pause', (s) => s.timeScale === 0);
    await keys.tap(await centre(page, 'PauseFinishButton'));
    await waitFor(page, 'the menu after free play', (s) => s.scene === 0);
    check(true, 'free play: the keyboard rides, Escape pauses, Finish returns to the menu');

    // 7. The shop with the mouse, left with the back key.
    const shop = await centre(page, 'ShopButton');
    await page.mouse.click(shop.x, shop.y);
    await waitFor(page, 'the shop', (s) => s.scene === 7);
    const bikes = await centre(page, 'BikesButton');
    await page.mouse.click(bikes.x, bikes.y);
    await sleep(200);
    if (shots) await page.screenshot({ path: join(shots, 'shop.png') });
    await page.keyboard.press('Escape');
    await waitFor(page, 'the menu after the shop', (s) => s.scene === 0);
    check(true, 'the shop opens with a mouse click and the back key leaves it');

    // 8. The leaderboard: the local games service keeps its store in IndexedDB too.
    await keys.tap(await centre(page, 'LeaderboardButton'));
    const board = await centre(page, 'LbPanel').catch(() => null);
    check(board !== null, 'the leaderboard screen opens over the menu');
    if (shots) await page.screenshot({ path: join(shots, 'leaderboard.png') });
    if (board) await keys.tap(await centre(page, 'LbClose'));
    const stored = await page.evaluate(() => FS.readdir('/data'));
    check(stored.some((n) => /\.(db|sqlite)/.test(n)), `the games service's store is in the data folder (${stored.join(', ')})`);
    if (failures) console.log(logs.slice(-40).join('\n'));
    await page.close();
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().then(() => {
  console.log(failures ? `${failures} check(s) failed` : 'browser test passed');
  process.exit(failures ? 1 : 0);
}, (e) => {
  console.error(`browser test failed: ${e.stack || e}`);
  process.exit(1);
});
