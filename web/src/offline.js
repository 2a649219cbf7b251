// The page kept for use without a network: the service worker, what the footer says about it, and
// the note that a new version is ready. The footer says the page works offline only once a worker
// holds every file; an install that failed is said as such. The footer names its words (data-word),
// so that they follow the page's language.
import { word } from './words.js';

const WORKS = 'worksOffline';
const FAILED = 'offlineFailed';

function tell(footer, key) {
    footer.dataset.word = key;
    footer.textContent = word(key);
}

// A new version that takes over from the one this page was loaded from: the page stays the old one
// whole until it is loaded again, and says so (notice: the hidden note, with its button). Watched
// from the page's first moment, since the browser may look for a new version as the page loads.
let noteNewVersion = () => {};
export function noteUpdates(notice, reload) {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return;
    noteNewVersion = () => {
        notice.hidden = false;
    };
    navigator.serviceWorker.addEventListener('controllerchange', noteNewVersion);
    reload.addEventListener('click', () => location.reload());
}

// footer: where the footer says whether the page works offline.
export async function keepOffline(footer) {
    if (!('serviceWorker' in navigator)) {
        tell(footer, FAILED);
        return;
    }
    const worker = navigator.serviceWorker;
    let registration;
    try {
        // The worker's script never from the HTTP cache: a host's caching headers must not hide a new build.
        registration = await worker.register('sw.js', { updateViaCache: 'none' });
    } catch {
        tell(footer, FAILED);
        return;
    }
    const say = () => {
        tell(footer, registration.active ? WORKS : FAILED);
    };
    // A new version kept whole is what the next visit shows, whether or not its worker took over yet.
    const follow = (installing) => {
        installing.addEventListener('statechange', () => {
            if (installing.state === 'installed' && registration.active) noteNewVersion();
            if (installing.state === 'activated' || installing.state === 'redundant') say();
        });
    };
    if (registration.waiting) noteNewVersion();
    if (registration.active) say();
    if (registration.installing) follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
    // A new build is looked for by the worker (see sw.js), or by the browser where none is active yet.
    registration.active?.postMessage('update');
    registration.update().catch(() => {});
}
