// The page's one voice: the live region that speaks the angles. A change is told once the page has
// rested from it, so a burst of slider steps or a run of keystrokes is one announcement, and only
// its last text is spoken.
const REST_MS = 450;

export function createAnnouncer(region) {
    let timer = 0;
    let frame = 0;
    const say = (text) => {
        // A text equal to the last one is still told: the region is emptied first and filled in the
        // next frame, so that the screen reader sees a new text.
        region.textContent = '';
        cancelAnimationFrame(frame);
        frame = requestAnimationFrame(() => {
            region.textContent = text;
        });
    };
    return {
        // text: a string, or a function that gives the text when the rest comes (the state then).
        later(text, restMs = REST_MS) {
            clearTimeout(timer);
            timer = setTimeout(() => say(typeof text === 'function' ? text() : text), restMs);
        },
        // Drops what was waiting to be told (a newer change will tell its own).
        cancel() {
            clearTimeout(timer);
        },
    };
}
