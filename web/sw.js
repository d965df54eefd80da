// Keeps the game's files so that it starts without a network. The build writes the list below
// (every file the page loads, with its SHA-256); a new build's list is a new worker, which
// caches the new files beside the old ones and takes over when the page next starts.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'balancepoint-' + BUILD;
const PREFIX = 'balancepoint-';

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Every file must arrive whole and be the one this build lists: a server that moved on to a
// newer build meanwhile fails the install, and the next start tries again. The page has just
// downloaded most of them: the browser's cache answers for those, the server is asked only
// whether the files of unhashed names still are this build's.
async function fetchChecked(cache, name, sha256) {
  const answer = await fetch(new Request(name, { cache: 'default' }));
  if (!answer.ok) throw new Error(`${name}: ${answer.status}`);
  const body = await answer.clone().arrayBuffer();
  const got = hex(await crypto.subtle.digest('SHA-256', body));
  if (got !== sha256) throw new Error(`${name} is not this build's (sha256 ${got})`);
  await cache.put(name, answer);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const got = await Promise.allSettled(Object.entries(FILES).map(([name, sha256]) => fetchChecked(cache, name, sha256)));
    const failed = got.find((r) => r.status === 'rejected');
    if (failed) throw failed.reason;
  })().catch(async (err) => {
    await caches.delete(CACHE);
    throw err;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
  else if (event.data === 'build' && event.ports[0]) event.ports[0].postMessage(BUILD);
});

// The game's own files come from the cache; anything else (the score server's answers) goes
// to the network untouched.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(name);
    return kept || fetch(request);
  })());
});
