// What the browser tests do with the game's page: read its state, find its objects, touch them.
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let failures = 0;
export function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}
export const failed = () => failures;

// The game's state as its run report; null before the game runs.
export async function status(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.calledRun || !Module._bp_status) return null;
    return JSON.parse(UTF8ToString(Module._bp_status()));
  });
}

export async function waitFor(page, what, test, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await status(page).catch(() => null);
    if (last && test(last)) return last;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}`);
}

// Waits until a test of the page itself holds; its last value.
export async function waitForPage(page, what, fn, arg, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await page.evaluate(fn, arg).catch(() => undefined);
    if (last) return last;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// Centre of a named object of the game, in CSS pixels from the page's top left.
export async function centre(page, name) {
  const p = await page.evaluate((n) => {
    const s = Module.ccall('bp_find', 'string', ['string'], [n]);
    return s ? JSON.parse(s) : null;
  }, name);
  if (!p) throw new Error(`no object ${name} on screen`);
  return p;
}

export async function tap(page, p) {
  const f = await page.touchscreen.touchStart(p.x, p.y);
  await sleep(80);
  await f.end();
  await sleep(80);
}

// Taps an object once it is on screen (a panel may still be opening).
export async function tapObject(page, name, ms = 10000) {
  const until = Date.now() + ms;
  for (;;) {
    try { return await tap(page, await centre(page, name)); } catch (e) {
      if (Date.now() > until) throw e;
      await sleep(100);
    }
  }
}

// An element of the page itself (not the game) as a finger presses it.
export async function tapElement(page, id) {
  const b = await page.evaluate((i) => {
    const r = document.getElementById(i).getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  }, id);
  await tap(page, b);
}

export const shown = (page, id) => page.evaluate((i) => {
  const e = document.getElementById(i);
  return !!e && getComputedStyle(e).display !== 'none';
}, id);

// A new page of the game, its console kept.
export async function openGame(browser, url, viewport = { width: 1280, height: 720, deviceScaleFactor: 1 }) {
  const page = await browser.newPage();
  await page.setViewport({ hasTouch: true, isMobile: true, ...viewport });
  const logs = [];
  page.on('console', (m) => logs.push({ type: m.type(), text: m.text(), url: (m.location() && m.location().url) || '' }));
  page.on('pageerror', (e) => logs.push({ type: 'pageerror', text: e.message }));
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  return { page, logs };
}

// The page's start button tapped once the menu is up.
export async function startGame(page) {
  await waitFor(page, 'the main menu', (s) => s.scene === 0 && s.frames > 2, 60000);
  await waitForPage(page, 'the start button', () => !document.getElementById('start').classList.contains('hidden'));
  await tapElement(page, 'startButton');
  return status(page);
}

// Menu -> chapters -> levels -> a level ride: one counted run start.
export async function rideLevel(page) {
  await tapObject(page, 'PlayButton');
  // A new player's first Play offers the slides; this one just plays.
  const until = Date.now() + 10000;
  for (let s = await status(page); s.scene !== 3; s = await status(page)) {
    if (Date.now() > until) throw new Error(`no chapter selection after Play; status ${JSON.stringify(s)}`);
    const offer = await page.evaluate(() => Module.ccall('bp_find', 'string', ['string'], ['JustPlayButton']));
    if (offer) await tap(page, JSON.parse(offer));
    await sleep(100);
  }
  await tapObject(page, 'EnterButton');
  await waitFor(page, 'level selection', (s) => s.scene === 5);
  await tapObject(page, 'PlayButton');
  return waitFor(page, 'the ride', (s) => s.scene === 6 && s.bike);
}
