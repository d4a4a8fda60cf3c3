// The page's service worker: keeps every file of one build in a cache of its own, named after
// the build's version, so that the game starts without the network. A new build is a new worker
// (this file changes with every build): it fills its cache, taking the files whose content-named
// files an older cache already holds from there, and then drops the older caches. The page is
// asked of the network first (so that a new build is seen at once) and answered from the cache
// when the network is gone; every other file is answered from the cache.
'use strict';
const version = '@VERSION@';
const files = @FILES@;
const cacheName = 'lumivale-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    for (const file of files) {
      // The page (./) changes between builds under the same name: always asked for anew. The
      // other files carry their content in their names: an older cache's copy, or the
      // browser's own, is the same file.
      const old = file === './' ? undefined : await caches.match(file);
      if (old) await cache.put(file, old);
      else await cache.add(file === './' ? new Request(file, { cache: 'no-cache' }) : file);
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('lumivale-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(async () => {
      const cache = await caches.open(cacheName);
      return (await cache.match('./')) || Response.error();
    }));
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    return (await cache.match(request)) || fetch(request);
  })());
});
