// Keeps every file of the page, so that it opens and computes without a network after the first
// visit. The cache's name comes from the content of the build: a new build installs a new cache and
// drops the old one. The files are fetched past the HTTP cache, so that a host whose headers let
// the browser keep old files still fills the new cache with the new build, whole: one file that
// cannot be fetched fails the install, and the last build stays.
const CACHE = 'saw-@VERSION@';
const FILES = [
    './',
@FILES@
];

async function fill() {
    const cache = await caches.open(CACHE);
    try {
        const responses = await Promise.all(FILES.map(async (file) => {
            const response = await fetch(new Request(file, { cache: 'reload' }));
            if (!response.ok) throw new Error(`${file}: ${response.status}`);
            return [file, response];
        }));
        await Promise.all(responses.map(([file, response]) => cache.put(file, response)));
    } catch (error) {
        await caches.delete(CACHE);
        throw error;
    }
}

self.addEventListener('install', (event) => {
    event.waitUntil(fill().then(() => self.skipWaiting()));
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
