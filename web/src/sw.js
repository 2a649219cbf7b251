// Keeps every file of the page, so that it opens and computes without a network after the first
// visit. The cache's name comes from the content of the build: a new build installs a new cache.
// Every file is checked against the digest of its content in this build (Subresource Integrity):
// the browser's own copy is taken where it is this build's, as on a first visit, where the page has
// just loaded most files; any other is fetched past the HTTP cache, so that a host whose headers let
// the browser keep old files still fills the new cache with the new build, whole. One file that
// cannot be fetched as this build has it fails the install, and the last build stays.
//
// A new worker takes over at once, also from pages of the last build that are still loading. Their
// page asks for every file with its build in the address ("app.js?v=..."), and is answered from
// that build's cache, which is kept until the next build arrives; so a page is one build whole.
const VERSION = '@VERSION@';
const CACHE = `saw-${VERSION}`;
const INSTALLED = './.installed';
// [address, integrity] of every file.
const FILES = [
@FILES@
];

// A file as this build has it: the browser's copy if it is the one, else fetched anew. A response
// whose content differs from the digest fails either fetch.
async function fetchChecked(address, integrity) {
    try {
        const kept = await fetch(new Request(address, { integrity }));
        if (kept.ok) return kept;
    } catch {
        // No copy of this build's file in the browser: asked for anew below.
    }
    const response = await fetch(new Request(address, { cache: 'reload', integrity }));
    if (!response.ok) throw new Error(`${address}: ${response.status}`);
    return response;
}

async function fill() {
    const cache = await caches.open(CACHE);
    try {
        const responses = await Promise.all(FILES.map(async ([file, integrity]) => [file, await fetchChecked(file, integrity)]));
        // The page, asked for as './', is kept under its own name too.
        const page = responses.find(([file]) => file === './')[1];
        await cache.put('./index.html', page.clone());
        await Promise.all(responses.map(([file, response]) => cache.put(file, response)));
        await cache.put(INSTALLED, new Response(String(Date.now())));
    } catch (error) {
        await caches.delete(CACHE);
        throw error;
    }
}

self.addEventListener('install', (event) => {
    event.waitUntil(fill().then(() => self.skipWaiting()));
});

// The builds kept, newest first: [time installed (0 for one being filled), cache name].
async function builds() {
    const found = [];
    for (const name of await caches.keys()) {
        if (!name.startsWith('saw-')) continue;
        const installed = await caches.match(INSTALLED, { cacheName: name });
        found.push([installed ? Number(await installed.text()) : 0, name]);
    }
    return found.sort((a, b) => b[0] - a[0]);
}

async function newestBuild() {
    const [newest] = await builds();
    return newest && newest[0] > 0 ? newest[1] : CACHE;
}

// Of the builds before this one, the last is kept for its pages still open; older ones go.
async function dropOld() {
    const older = (await builds()).filter(([installed, name]) => name !== CACHE && installed > 0);
    await Promise.all(older.slice(1).map(([, name]) => caches.delete(name)));
}

self.addEventListener('activate', (event) => {
    event.waitUntil(dropOld().then(() => self.clients.claim()));
});

// The browser asks for a new worker by revalidating the script it has; a host that dates a new
// build like the last one answers "not modified". Fetched past the HTTP cache first, the new script
// is what that answer then confirms. (Asked of the worker, so that a visit without a network says
// nothing of it in the page.)
//
// The update is held in the event, so that this worker is not stopped before the browser has the new
// one, also when the page that asked closed at once. It ends as the new worker begins to install (or
// once the script is found unchanged), and the install then runs on in the new worker's own event;
// it never waits for the new worker to take over, whose activation waits until this one is idle.
self.addEventListener('message', (event) => {
    if (event.data !== 'update') return;
    event.waitUntil(fetch(new Request('sw.js', { cache: 'reload' }))
        .then(() => self.registration.update())
        .catch(() => {}));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    // A file asked for by a page of another build comes from that build's cache, where it is still
    // kept; every file of this build from this one's. The page itself comes from the newest build
    // kept whole, even while its worker still waits to take over.
    const asked = new URL(request.url).searchParams.get('v');
    const cacheName = request.mode === 'navigate' ? newestBuild() : Promise.resolve(asked ? `saw-${asked}` : CACHE);
    event.respondWith(cacheName
        .then((name) => caches.match(request, { cacheName: name, ignoreSearch: true }))
        .then((cached) => cached || fetch(request)));
});
