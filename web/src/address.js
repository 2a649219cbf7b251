// The pair in the page's address, "#ab=65&winkel=0&char=2", and the page's language ("&lang=en"):
// read from a link, written back as the pair changes. A change replaces the address rather than adding to the history, so that Back
// leaves the page instead of stepping through every slider position.

export const DEFAULTS = Object.freeze({ ab: 65, winkel: 0, char: 2 });

// pair.lang: the language the link keeps, '' for none (before the page knows its language).
export function hashOf(pair) {
    return `#ab=${pair.ab}&winkel=${pair.winkel}&char=${pair.char}${pair.lang ? `&lang=${pair.lang}` : ''}`;
}

// The language a link asks for, 'de' or 'en', or null where it names none the page has.
export function languageFromHash(hash) {
    const lang = (new URLSearchParams(hash.replace(/^#/, '')).get('lang') ?? '').toLowerCase();
    return lang === 'de' || lang === 'en' ? lang : null;
}

// The pair from an address: spacing and axis angle read as the fields read typed text (clamped,
// text without a number reads as 0), the pattern as a whole number clamped to the patterns there
// are; what is missing, and a pattern that is no number, keeps its default.
export function pairFromHash(hash, model, patternCount) {
    const params = new URLSearchParams(hash.replace(/^#/, ''));
    const pair = { ...DEFAULTS };
    if (params.has('ab')) pair.ab = model.readField(0, params.get('ab'));
    if (params.has('winkel')) pair.winkel = model.readField(1, params.get('winkel'));
    const p = Number.parseInt(params.get('char') ?? '', 10);
    if (Number.isFinite(p)) pair.char = Math.min(patternCount - 1, Math.max(0, p));
    return pair;
}

// Writing the address costs the browser more than all the rest of a change, so a slider's steps
// write it once the slider rests.
export function createAddress() {
    let timer = 0;
    let pair = null;
    const write = () => {
        clearTimeout(timer);
        const hash = hashOf(pair);
        if (location.hash !== hash) history.replaceState(null, '', hash);
    };
    return {
        now(p) {
            pair = { ...p };
            write();
        },
        soon(p) {
            pair = { ...p };
            clearTimeout(timer);
            timer = setTimeout(write, 250);
        },
    };
}
