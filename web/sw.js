// The page's service worker: at install it caches the whole site under a
// cache named by this build, then serves every request from that cache
// (the network only for what it does not hold), so the game starts and
// plays with no network. A new build's worker waits until every page of the
// old one has closed: a session never changes build in its middle.
'use strict';
const CACHE = 'tilefall-@BUILD@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys().then((names) => Promise.all(names.filter((n) => n.startsWith('tilefall-') && n !== CACHE).map((n) => caches.delete(n)))),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // Every page of the site is the one page (its query is the game's command line).
  const key = request.mode === 'navigate' ? './' : request;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(key, { ignoreSearch: request.mode === 'navigate' })).then((hit) => hit || fetch(request)),
  );
});
