// The browser build against the real score server that serves it: a player (the autopilot on
// the page's own controls) wins level 1, goes back to the menu, and the total is found on the
// server's board under the player's name; a reload keeps the account (IndexedDB) and neither
// registers again nor posts the same total twice.
//   node online_test.mjs [BUILD_DIR]   (default: the web build's site folder)
// BP_SERVER names the score server, BP_CHROMIUM the browser; screenshots go to BP_WEB_SHOTS.
import { mkdirSync, existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { browserArgs, findChromium } from './chromium.mjs';
import { check, failed, sleep, waitFor } from './game_page.mjs';
import { defaultWebDir, startScoreServer } from './score_server.mjs';

const buildDir = resolve(process.argv[2] || defaultWebDir);
const shots = process.env.BP_WEB_SHOTS || '';
const kTotal = 'house-leaderboard-levels';

async function click(page, name, ms = 10000) {
  const until = Date.now() + ms;
  for (;;) {
    const p = await page.evaluate((n) => {
      const s = Module.ccall('bp_find', 'string', ['string'], [n]);
      return s ? JSON.parse(s) : null;
    }, name).catch(() => null);
    if (p) {
      await page.mouse.click(p.x, p.y, { delay: 60 });
      await sleep(100);
      return;
    }
    if (Date.now() > until) throw new Error(`no object ${name} on screen`);
    await sleep(100);
  }
}

async function get(origin, path) {
  const r = await fetch(`${origin}${path}`);
  return { status: r.status, json: await r.json().catch(() => null) };
}

// Polls the server until `test` holds for an answer, or the time is up; the last answer.
async function serverUntil(origin, path, test, ms = 20000) {
  const end = Date.now() + ms;
  let a = null;
  while (Date.now() < end) {
    a = await get(origin, path).catch(() => null);
    if (a && test(a)) return a;
    await sleep(200);
  }
  return a;
}

const count = (text, what) => text.split(what).length - 1;

async function openGame(browser, origin, { autopilot }) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push(`pageerror: ${e.message}`));
  if (autopilot) {
    // The page's own arguments, with the autopilot at the controls of the ride.
    await page.evaluateOnNewDocument(() => {
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get() { return module; },
        set(m) {
          if (m && Array.isArray(m.arguments) && !m.arguments.includes('--autopilot')) m.arguments.push('--autopilot');
          module = m;
        },
      });
    });
  }
  await page.goto(`${origin}/`, { waitUntil: 'domcontentloaded' });
  await waitFor(page, 'the main menu', (s) => s.scene === 0 && s.frames > 2, 30000);
  await page.evaluate(() => document.getElementById('startButton').click());
  return { page, logs };
}

async function main() {
  if (!existsSync(join(buildDir, 'index.html'))) throw new Error(`no build in ${buildDir}`);
  if (shots) mkdirSync(shots, { recursive: true });
  const server = await startScoreServer({ web: buildDir });
  const origin = server.url;
  const userDataDir = join(process.env.TMPDIR || '/tmp', `bp-web-online-${process.pid}`);
  const browser = await puppeteer.launch({ executablePath: findChromium(), args: browserArgs(), userDataDir, headless: true });
  let logs = [];
  try {
    // 1. Level 1, won by the autopilot; the finish's menu button leads to the menu, which
    // reports the total.
    let page;
    ({ page, logs } = await openGame(browser, origin, { autopilot: true }));
    await click(page, 'PlayButton');
    await click(page, 'JustPlayButton');
    await waitFor(page, 'chapter selection', (s) => s.scene === 3);
    await click(page, 'EnterButton');
    await waitFor(page, 'level selection', (s) => s.scene === 5);
    await click(page, 'PlayButton');
    await waitFor(page, 'the ride', (s) => s.scene === 6 && s.bike);
    const finished = await waitFor(page, 'the finish of level 1', (s) => s.run && s.run.finished, 180000);
    if (shots) await page.screenshot({ path: join(shots, 'online-finish.png') });
    await click(page, 'FinishMenuButton');
    const menu = await waitFor(page, 'the menu after the win', (s) => s.scene === 0 && s.save);
    const total = menu.save.score;
    check(total > 0 && total >= Math.trunc(finished.run.score), `level 1 is won (total ${total})`);

    // 2. The server's board has it, under the save's name.
    const top = await serverUntil(origin, `/v1/boards/${kTotal}/top?limit=10`,
                                  (a) => a.status === 200 && a.json.entries.length > 0);
    const entry = top && top.json && top.json.entries[0];
    check(entry && entry.score === total, `the total is on the server's board (${JSON.stringify(top && top.json)})`);
    check(entry && entry.name === 'Player', `under the save's name (${entry && entry.name})`);
    const account = await page.evaluate(() => {
      try { return JSON.parse(FS.readFile('/data/account.json', { encoding: 'utf8' })); } catch { return null; }
    });
    check(account && account.server === origin && typeof account.token === 'string' && account.token.length > 20,
          'the account is kept in the data folder, for this origin');
    check(!logs.some((l) => account && l.includes(account.token)), 'the token is never in the page log');
    const levelBoard = await serverUntil(origin, '/v1/boards/c1l1/best-run', (a) => a.status === 200);
    check(levelBoard && levelBoard.status === 200 && levelBoard.json.name === 'Player' && levelBoard.json.track,
          `the level's run and its track are the board's best run (${levelBoard && levelBoard.status})`);
    await sleep(800);  // IndexedDB writes are asynchronous
    const postsBefore = count(server.log(), `POST /v1/boards/${kTotal}/scores `);
    await page.close();

    // 3. A reload: the same player from IndexedDB; the menu's report of the same total is
    // not posted again, and nobody registers again.
    ({ page, logs } = await openGame(browser, origin, { autopilot: false }));
    const kept = await page.evaluate(() => {
      try { return JSON.parse(FS.readFile('/data/account.json', { encoding: 'utf8' })).token; } catch { return null; }
    });
    check(account && kept === account.token, 'the account survives a reload (IndexedDB)');
    await sleep(3000);
    const log = server.log();
    check(count(log, 'POST /v1/players ') === 1, `one registration (${count(log, 'POST /v1/players ')})`);
    check(count(log, `POST /v1/boards/${kTotal}/scores `) === postsBefore,
          `the same total is not posted again (${postsBefore} posts before the reload, ${count(log, `POST /v1/boards/${kTotal}/scores `)} after)`);
    check(count(log, 'POST /v1/boards/c1l1/scores ') === 1, 'the level\'s run was posted once');
    const again = await get(origin, `/v1/boards/${kTotal}/top?limit=10`);
    check(again.json && again.json.entries.length === 1, 'one row on the board');
    if (shots) await page.screenshot({ path: join(shots, 'online-menu.png') });
    await page.close();
  } finally {
    if (failed()) console.log(logs.slice(-40).join('\n'));
    if (failed()) console.log(server.log().split('\n').slice(-40).join('\n'));
    await browser.close();
    await server.stop();
  }
}

main().then(() => {
  console.log(failed() ? `${failed()} check(s) failed` : 'online browser test passed');
  process.exit(failed() ? 1 : 0);
}, (e) => {
  console.error(`online browser test failed: ${e.stack || e}`);
  process.exit(1);
});
