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

// A returning visit asks its worker for a new build at once, before the page loads its model: a
// glance of a second is a common visit on a phone, and the worker carries the update on after the
// page has closed (see sw.js). A first visit registers its worker only once its page has loaded, so
// that the worker finds the files the page loaded in the browser's own copies and sends none twice.
let asked = false;
export function lookForUpdate() {
    const controller = 'serviceWorker' in navigator && navigator.serviceWorker.controller;
    if (!controller) return;
    controller.postMessage('update');
    asked = true;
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
    if (asked) return;
    // A page that no worker serves asks once it has loaded: after a reload past the worker, its active
    // worker; on a first visit the registration just made is the install. Only the worker asks the
    // browser: an update asked for while another runs is merged into that one, which may have read
    // the last script before the worker fetched the new one.
    registration.active?.postMessage('update');
}
