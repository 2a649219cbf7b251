// The page kept for use without a network: the service worker, what the footer says about it, and
// the note that a new version is ready. The footer says the page works offline only once a worker
// holds every file; an install that failed is said as such.

const WORKS = 'Nach dem ersten Besuch arbeitet die Seite ohne Netz.';
const FAILED = 'Die Seite konnte sich nicht für die Arbeit ohne Netz einrichten; ohne Netz öffnet sie nicht.';

// footer: where the footer says it; notice: the hidden note of a new version, with its button.
export async function keepOffline(footer, notice, reload) {
    if (!('serviceWorker' in navigator)) {
        footer.textContent = FAILED;
        return;
    }
    const worker = navigator.serviceWorker;
    // A new version took over from the one this page was loaded from: the page is the old one whole
    // until it is loaded again.
    const hadController = !!worker.controller;
    worker.addEventListener('controllerchange', () => {
        if (hadController) notice.hidden = false;
    });
    reload.addEventListener('click', () => location.reload());
    let registration;
    try {
        // The worker's script never from the HTTP cache: a host's caching headers must not hide a new build.
        registration = await worker.register('sw.js', { updateViaCache: 'none' });
    } catch {
        footer.textContent = FAILED;
        return;
    }
    const say = () => {
        footer.textContent = registration.active ? WORKS : FAILED;
    };
    const follow = (installing) => {
        installing.addEventListener('statechange', () => {
            if (installing.state === 'activated' || installing.state === 'redundant') say();
        });
    };
    if (registration.active) say();
    if (registration.installing) follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
    // The browser asks for a new worker by revalidating the one it has; a host that dates a new build
    // like the last one answers "not modified". Fetched past the HTTP cache first, the new script is
    // what that answer then confirms.
    fetch(new Request('sw.js', { cache: 'reload' }))
        .then(() => registration.update())
        .catch(() => {});
}
