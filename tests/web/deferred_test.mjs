// The browser build's files in two downloads, in headless Chromium: the main menu is drawn
// from the first (index.data) and the sceneries, bikes, traffic and music come in the second
// (deferred.HASH.data), fetched once the menu is drawn; a screen that needs them while they are
// on their way shows "Loading..." and opens when they arrive, also after a failed try; the
// music starts when it arrives and streams (a few buffers queued ahead, not one decoded whole).
//   node deferred_test.mjs [SITE_DIR]   (default: the web build's site folder)
// BP_SERVER names the score server, BP_CHROMIUM the browser; screenshots go to BP_WEB_SHOTS.
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { browserArgs, findChromium } from './chromium.mjs';
import { defaultWebDir, startScoreServer } from './score_server.mjs';
import {
  check, failed, rideLevel, sleep, startGame, status, tapObject, waitFor, waitForPage,
} from './game_page.mjs';

const site = resolve(process.argv[2] || defaultWebDir);
const shots = process.env.BP_WEB_SHOTS || '';
const work = mkdtempSync(join(tmpdir(), 'bp-deferred-test-'));
const deferredName = readdirSync(site).find((f) => /^deferred\.[0-9a-f]{16}\.data$/.test(f));
const isDeferred = (url) => new URL(url).pathname.endsWith(`/${deferredName}`);
let profiles = 0;
const launch = () => puppeteer.launch({
  executablePath: findChromium(), args: browserArgs(), userDataDir: join(work, `profile-${++profiles}`), headless: true,
});
const shot = async (page, name) => { if (shots) await page.screenshot({ path: join(shots, name) }); };

// The music's source in Emscripten's OpenAL: a streaming one with its queue and what the
// browser's mixer has been handed ahead of the present.
const music = (page) => page.evaluate(() => {
  if (typeof AL !== 'object' || !AL.contexts) return null;
  for (const ctx of Object.values(AL.contexts)) {
    if (!ctx || !ctx.sources) continue;
    for (const src of Object.values(ctx.sources)) {
      if (!src || src.type !== 0x1029 /* AL_STREAMING */ || src.state !== 0x1012 /* AL_PLAYING */) continue;
      const queued = src.bufQueue.length;
      const last = src.audioQueue[src.audioQueue.length - 1];
      const ahead = last ? last._startTime + last._duration - ctx.audioCtx.currentTime : 0;
      const seconds = src.bufQueue.reduce((n, b) => n + (b.audioBuf ? b.audioBuf.duration : 0), 0);
      return { queued, ahead, seconds };
    }
  }
  return null;
});

// 1. The menu before the second download; then it arrives, the music streams, a ride works.
async function menuFirst(url) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
    const logs = [];
    page.on('console', (m) => logs.push({ text: m.text() }));
    // What the game had drawn, and had on its disk, as it asked for the second package.
    await page.evaluateOnNewDocument(() => {
      const fetchNow = window.fetch;
      window.fetch = function (input, ...rest) {
        if (/deferred\.[0-9a-f]{16}\.data/.test(String((input && input.url) || input))) {
          window.bpAsked = {
            frames: JSON.parse(UTF8ToString(Module._bp_status())).frames,
            sceneries: FS.analyzePath('/share/balancepoint/assets/scenery').exists,
          };
        }
        return fetchNow.call(this, input, ...rest);
      };
    });
    const times = {};
    const t0 = Date.now();
    page.on('request', (r) => { if (isDeferred(r.url())) times.asked = Date.now() - t0; });
    page.on('requestfinished', (r) => {
      if (isDeferred(r.url())) times.arrived = Date.now() - t0;
      else if (/\/index\.[0-9a-f]{16}\.data$/.test(new URL(r.url()).pathname)) times.first = Date.now() - t0;
    });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await startGame(page);
    await waitForPage(page, 'the second download', () => Module.bpDeferred && Module.bpDeferred.done, null, 60000);
    const asked = await page.evaluate(() => window.bpAsked || null);
    console.log(`  first package in at ${times.first} ms; the second asked at ${times.asked} ms (frame ${asked?.frames}), in at ${times.arrived} ms`);
    check(asked && asked.frames > 2, `the second package is asked for once the main menu is drawn (frame ${asked?.frames})`);
    check(asked && !asked.sceneries, 'the sceneries are not in the first package');
    check(times.asked >= times.first, 'the second package starts after the first has arrived, not beside it');
    const m = await waitForPage(page, 'the music', async () => {
      const ctxs = Object.values(AL.contexts || {});
      return ctxs.some((c) => Object.values(c.sources).some((s) => s.type === 0x1029 && s.state === 0x1012));
    }, null, 10000).then(() => sleep(500)).then(() => music(page));
    check(m && m.queued >= 4 && m.queued <= 16,
          `the music plays streamed, ${m?.queued} buffers queued (${m?.seconds.toFixed(2)} s), not decoded whole`);
    check(m && m.ahead > 1.0, `the browser's mixer holds ${m?.ahead.toFixed(2)} s of the music ahead, so a long frame leaves no gap`);
    await rideLevel(page);
    check(true, 'a level ride starts once the second download is there');
    await shot(page, 'deferred-ride.png');
    const bad = logs.filter((l) => /cannot rasterise|cannot read picture|cannot load|cannot open/.test(l.text));
    check(bad.length === 0, `no picture or sound went missing (${bad.map((l) => l.text).join('; ') || 'none'})`);
  } finally {
    await browser.close();
  }
}

// 2. The second download held back, its first try failed: Play shows "Loading..." and the
// retry line, Back returns to the menu, and the chapters open once the files arrive.
async function heldBack(url) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
    // The page's own requests, not the offline copy's: the service worker's are not held.
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    let tries = 0;
    let release = null;
    const held = new Promise((ok) => { release = ok; });
    page.on('request', (r) => {
      if (!isDeferred(r.url())) return r.continue();
      if (++tries === 1) return r.abort('internetdisconnected');
      held.then(() => r.continue());
    });
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await startGame(page);
    await tapObject(page, 'FreePlayButton');
    const waiting = await waitFor(page, 'the loading screen', (s) => s.scene === 10, 10000).catch(() => null);
    check(waiting !== null, 'free play before the files are there opens the loading screen');
    const seen = await waitForPage(page, 'the retry line', () => {
      const t = Module.ccall('bp_find', 'string', ['string'], ['LoadingRetry']);
      return t && Module.ccall('bp_find', 'string', ['string'], ['LoadingText']);
    }, null, 10000).catch(() => null);
    check(seen !== null, 'the loading screen says "Loading..." and, after a failed try, that it waits for the network');
    await shot(page, 'deferred-loading.png');
    await tapObject(page, 'BackButton');
    await waitFor(page, 'the menu again', (s) => s.scene === 0, 10000);
    check(true, 'the back button leaves the loading screen for the menu');
    await tapObject(page, 'PlayButton');
    await tapObject(page, 'JustPlayButton').catch(() => {});
    await waitFor(page, 'the loading screen again', (s) => s.scene === 10, 10000);
    await sleep(500);
    const still = await status(page);
    release();
    const chapters = await waitFor(page, 'the chapters after the files', (s) => s.scene === 3, 60000).catch(() => null);
    check(still.scene === 10 && chapters !== null, 'the chapters open by themselves once the files arrive');
    check(tries >= 2, `the failed download was tried again (${tries} tries)`);
    const holes = logs.filter((l) => /cannot rasterise|cannot read picture|cannot load/.test(l));
    check(holes.length === 0, `nothing was drawn or played from a missing file (${holes.join('; ') || 'none'})`);
  } finally {
    await browser.close();
  }
}

async function main() {
  if (!existsSync(join(site, 'index.html'))) throw new Error(`no build in ${site}`);
  if (!deferredName) throw new Error(`no deferred.HASH.data in ${site}`);
  if (shots) mkdirSync(shots, { recursive: true });
  const server = await startScoreServer({ web: site });
  try {
    await menuFirst(`${server.url}/`);
    await heldBack(`${server.url}/`);
  } finally {
    await server.stop();
    rmSync(work, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(failed() ? `${failed()} check(s) failed` : 'deferred test passed');
  process.exit(failed() ? 1 : 0);
}, (e) => {
  console.error(`deferred test failed: ${e.stack || e}`);
  process.exit(1);
});
