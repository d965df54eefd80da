// The web build as the score server sends it to a phone's browser: every file worth it
// compressed, the big ones under content-hashed names cached as immutable, the page itself
// revalidated; a second visit downloads next to nothing and still reaches the menu.
//   node load_test.mjs [SITE_DIR]   (default: the web build's site folder)
import { get } from 'node:http';
import { resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { browserArgs, findChromium } from './chromium.mjs';
import { check, failed, sleep, waitFor } from './game_page.mjs';
import { defaultWebDir, startScoreServer } from './score_server.mjs';

const site = resolve(process.argv[2] || defaultWebDir);

// Loads the page until its menu is drawn; the answers, by path.
async function visit(page, url) {
  const answers = new Map();
  const onResponse = (r) => {
    const path = new URL(r.url()).pathname;
    if (r.request().method() !== 'GET') return;
    if (!answers.has(path)) answers.set(path, { status: r.status(), headers: r.headers(), cached: r.fromCache(), bytes: 0, times: 0 });
    // Each answer with a body, from the network or the cache; a revalidation (304) is not one.
    if (r.status() !== 304) answers.get(path).times++;
  };
  page.on('response', onResponse);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const sizes = new Map();
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, new URL(e.response.url).pathname));
  cdp.on('Network.loadingFinished', (e) => sizes.set(urls.get(e.requestId), e.encodedDataLength));
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await waitFor(page, 'the main menu', (s) => s.scene === 0 && s.frames > 2, 60000);
  await sleep(300);  // the last loadingFinished events
  page.off('response', onResponse);
  await cdp.detach();
  for (const [path, a] of answers) a.bytes = sizes.get(path) || 0;
  return answers;
}

async function main() {
  const server = await startScoreServer({ web: site });
  const browser = await puppeteer.launch({ executablePath: findChromium(), args: browserArgs(), headless: true });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true });
    const first = await visit(page, `${server.url}/`);
    // The wasm, the first data package and (fetched once the menu is drawn) the second.
    const big = [...first].filter(([p]) => /\.(wasm|data)$/.test(p));
    check(big.length >= 2 && big.every(([p]) => /\.[0-9a-f]{16}\.(wasm|data)$/.test(p)),
          `the wasm and data files come under hashed names (${big.map(([p]) => p).join(', ')})`);
    check(big.every(([, a]) => /immutable/.test(a.headers['cache-control'] || '')), 'and are cached as immutable');
    // The page starts the big downloads itself: the game's loader must take them, not fetch again.
    const twice = [...first].filter(([, a]) => a.times > 1);
    check(twice.length === 0, `a first start takes each file once (${twice.map(([p, a]) => `${p} ${a.times} times`).join(', ') || 'so it does'})`);
    // Pictures are compressed already; files of a kilobyte or less are not worth it.
    check([...first].every(([p, a]) => a.status === 200 &&
          (/\.png$/.test(p) || a.headers['content-encoding'] || Number(a.headers['content-length']) <= 1024)),
          `every file worth it comes compressed (${[...first].map(([p, a]) => `${p} ${a.status} ${a.headers['content-encoding'] || 'identity'}`).join('; ')})`);
    check(first.get('/').headers['cache-control'] === 'no-cache' && first.get('/').headers.etag,
          'the page itself is revalidated by its ETag');
    const firstBytes = [...first.values()].reduce((n, a) => n + a.bytes, 0);
    // Whatever the browser asked for: asked for Brotli, every file worth it comes as Brotli.
    const brotli = await Promise.all([...first.keys()].map((p) => new Promise((ok, fail) => {
      get(`${server.url}${p}`, { headers: { 'Accept-Encoding': 'br' } }, (res) => {
        res.resume();
        res.on('end', () => ok([p, res.headers['content-encoding'] || 'identity', Number(res.headers['content-length'])]));
      }).on('error', fail);
    })));
    check(brotli.every(([p, enc, length]) => enc === 'br' || /\.png$/.test(p) || length <= 1024),
          `asked for Brotli, every file worth it comes as Brotli (${brotli.map(([p, enc]) => `${p} ${enc}`).join('; ')})`);

    const again = await visit(page, `${server.url}/`);
    const againBytes = [...again.values()].reduce((n, a) => n + a.bytes, 0);
    check(big.every(([p]) => !again.has(p) || again.get(p).cached),
          'a second visit takes the big files from the cache without asking');
    check(againBytes < 20000, `a second visit reaches the menu with ${againBytes} bytes over the network (the first took ${firstBytes})`);
    await page.close();
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().then(() => {
  console.log(failed() ? `${failed()} check(s) failed` : 'load test passed');
  process.exit(failed() ? 1 : 0);
}, (e) => {
  console.error(`load test failed: ${e.stack || e}`);
  process.exit(1);
});
