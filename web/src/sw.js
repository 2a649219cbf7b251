// Keeps every file of the page, so that it opens and computes without a network after the first
// visit. The cache's name comes from the content of the build: a new build installs a new cache and
// drops the old one.
const CACHE = 'saw-@VERSION@';
const FILES = [
    './',
@FILES@
];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches.keys()
            .then((names) => Promise.all(names.filter((name) => name.startsWith('saw-') && name !== CACHE).map((name) => caches.delete(name))))
            .then(() => self.clients.claim()),
    );
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(
        caches.open(CACHE).then(async (cache) => {
            // The page itself under any query; every other file by its address.
            const cached = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
            return cached || fetch(request);
        }),
    );
});
