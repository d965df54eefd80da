// How fast the web build reaches its first drawn menu on a phone-shaped page, and how many bytes
// it takes: a benchmark that prints, never asserts.
//   node load_bench.mjs [URL or FOLDER ...]
// Each FOLDER gets a score server of its own; with none, the web build's site folder
// (BP_WEB_DIR moves it). Each profile loads every page BP_LOAD_RUNS times (default 5) in a fresh
// browser context (an empty cache), the pages taking turns so that they share the machine's
// ups and downs, then once more in the same context (a repeat visit), and prints the medians
// and, with several pages, each one's time as a share of the first's, and the timeline of each
// page's median first start: every file's start and end, the runtime ready, the menu drawn (ms
// from the navigation). BP_LOAD_PROFILES picks profiles by name (default "unthrottled,4g").
// To compare a change: the build before it as one folder, after it as another.
import { resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { browserArgs, findChromium } from './chromium.mjs';
import { defaultWebDir, startScoreServer } from './score_server.mjs';

const runs = Math.max(1, Number(process.env.BP_LOAD_RUNS || 5));
const PROFILES = {
  unthrottled: null,
  // A 4G phone: 9 Mbit/s down, 150 ms round trip; the upload is not what a first start waits on.
  '4g': { offline: false, latency: 150, downloadThroughput: (9e6 / 8), uploadThroughput: -1 },
};
const chosen = (process.env.BP_LOAD_PROFILES || 'unthrottled,4g').split(',').map((s) => s.trim()).filter(Boolean);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

// One navigation: milliseconds to the first drawn menu, and what crossed the network.
async function load(page, cdp, url) {
  const sizes = new Map();
  const onResponse = (e) => sizes.set(e.requestId, { url: e.response.url, encoding: e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || '', status: e.response.status, fromCache: e.response.fromDiskCache || e.response.fromServiceWorker });
  const onFinished = (e) => { const s = sizes.get(e.requestId); if (s) s.bytes = e.encodedDataLength; };
  cdp.on('Network.responseReceived', onResponse);
  cdp.on('Network.loadingFinished', onFinished);
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
  const end = Date.now() + 120000;
  let menuAt = 0;
  for (;;) {
    const s = await page.evaluate(() => {
      if (!window.Module || !Module.calledRun || !Module._bp_status) return null;
      return { ...JSON.parse(UTF8ToString(Module._bp_status())), at: performance.now() };
    }).catch(() => null);
    if (s && s.scene === 0 && s.frames > 2) {
      menuAt = s.at;
      break;
    }
    if (Date.now() > end) throw new Error('no menu within two minutes');
    await new Promise((r) => setTimeout(r, 20));
  }
  const ms = Date.now() - t0;
  await new Promise((r) => setTimeout(r, 300));  // the last loadingFinished events
  cdp.off('Network.responseReceived', onResponse);
  cdp.off('Network.loadingFinished', onFinished);
  const files = [...sizes.values()];
  // The page's own clock: its files as Resource Timing saw them, and its marks.
  const timeline = await page.evaluate(() => {
    const round = (t) => Math.round(t);
    const nav = performance.getEntriesByType('navigation')[0];
    const rows = [{ name: 'page', start: 0, end: round(nav ? nav.responseEnd : 0), bytes: nav ? nav.transferSize : 0 }];
    for (const e of performance.getEntriesByType('resource'))
      rows.push({ name: e.name.replace(/^.*\//, ''), start: round(e.startTime), end: round(e.responseEnd), bytes: e.transferSize });
    for (const m of performance.getEntriesByType('mark')) rows.push({ name: `(${m.name})`, start: round(m.startTime) });
    return rows;
  }).catch(() => []);
  timeline.push({ name: '(menu drawn)', start: Math.round(menuAt) });
  timeline.sort((a, b) => a.start - b.start);
  const beforeMenu = timeline.filter((t) => t.end !== undefined && t.end <= menuAt).reduce((a, t) => a + (t.bytes || 0), 0);
  return { ms, bytes: files.reduce((a, f) => a + (f.bytes || 0), 0), beforeMenu, files, timeline };
}

async function main() {
  const args = process.argv.slice(2);
  const servers = [];
  const urls = [];
  for (const a of args.length ? args : [resolve(process.env.BP_WEB_DIR || defaultWebDir)]) {
    if (/^https?:/.test(a)) {
      urls.push(a);
      continue;
    }
    const server = await startScoreServer({ web: resolve(a) });
    servers.push(server);
    urls.push(`${server.url}/`);
  }
  const mb = (n) => (n / 1e6).toFixed(2);
  const browser = await puppeteer.launch({ executablePath: findChromium(), args: browserArgs(), headless: true });
  try {
    console.log(`load at 915x412, DPR 2.625, ${runs} first starts a page and profile:`);
    urls.forEach((u, i) => console.log(`  page ${i + 1}: ${u}${args[i] && args[i] !== u ? ` (${args[i]})` : ''}`));
    // A browser's first page is slower for reasons of its own; it is not counted.
    {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await load(page, await page.createCDPSession(), urls[0]);
      await context.close();
    }
    for (const name of chosen) {
      if (!(name in PROFILES)) throw new Error(`unknown profile ${name}`);
      const cold = urls.map(() => []);
      const warm = [];
      for (let i = 0; i < runs; i++) {
        for (const [k, url] of urls.entries()) {
          const context = await browser.createBrowserContext();
          const page = await context.newPage();
          await page.setViewport({ width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true });
          const cdp = await page.createCDPSession();
          await cdp.send('Network.enable');
          if (PROFILES[name]) await cdp.send('Network.emulateNetworkConditions', PROFILES[name]);
          cold[k].push(await load(page, cdp, url));
          if (i === runs - 1) warm[k] = await load(page, cdp, url);
          await context.close();
        }
      }
      const first = median(cold[0].map((r) => r.ms));
      for (const [k, url] of urls.entries()) {
        const ms = median(cold[k].map((r) => r.ms));
        const last = cold[k][cold[k].length - 1];
        console.log(`${name}, page ${k + 1}: first start ${ms} ms to the drawn menu ` +
                    `(${cold[k].map((r) => r.ms).join(', ')})${k ? `, ${(ms / first).toFixed(2)} of page 1's` : ''}, ` +
                    `${mb(median(cold[k].map((r) => r.bytes)))} MB in ${last.files.length} requests ` +
                    `(${mb(median(cold[k].map((r) => r.beforeMenu)))} MB before the menu); ` +
                    `repeat visit ${warm[k].ms} ms, ${(warm[k].bytes / 1e6).toFixed(3)} MB`);
        for (const f of last.files.sort((a, b) => (b.bytes || 0) - (a.bytes || 0)))
          console.log(`  ${f.status} ${((f.bytes || 0) / 1e6).toFixed(3)} MB ${f.encoding || 'identity'} ${f.url.replace(url, '')}`);
        const middle = [...cold[k]].sort((a, b) => a.ms - b.ms)[Math.floor((cold[k].length - 1) / 2)];
        console.log(`  timeline of the ${middle.ms} ms start (ms from the navigation):`);
        for (const t of middle.timeline)
          console.log(`    ${String(t.start).padStart(6)}${t.end === undefined ? '      ' : `-${String(t.end).padEnd(5)}`} ${t.name}`);
      }
    }
  } finally {
    await browser.close();
    for (const server of servers) await server.stop();
  }
}

main().catch((e) => {
  console.error(`load bench failed: ${e.stack || e}`);
  process.exit(1);
});
