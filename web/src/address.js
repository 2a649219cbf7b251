// The pair in the page's address, "#ab=65&winkel=0&char=2", the pair kept for comparison where there is
// one ("&ab2=40&winkel2=0&char2=0") and the page's language ("&lang=en"):
// read from a link, written back as the pair changes. A change replaces the address rather than adding to the history, so that Back
// leaves the page instead of stepping through every slider position.

export const DEFAULTS = Object.freeze({ ab: 65, winkel: 0, char: 2 });

// pair.a: the pair kept for comparison, or null; pair.lang: the language the link keeps, '' for none
// (before the page knows its language).
export function hashOf(pair) {
    const kept = pair.a ? `&ab2=${pair.a.ab}&winkel2=${pair.a.winkel}&char2=${pair.a.char}` : '';
    return `#ab=${pair.ab}&winkel=${pair.winkel}&char=${pair.char}${kept}${pair.lang ? `&lang=${pair.lang}` : ''}`;
}

// The language a link asks for, 'de' or 'en', or null where it names none the page has.
export function languageFromHash(hash) {
    const lang = (new URLSearchParams(hash.replace(/^#/, '')).get('lang') ?? '').toLowerCase();
    return lang === 'de' || lang === 'en' ? lang : null;
}

// The pair from an address: spacing and axis angle read as the fields read typed text (clamped,
// text without a number reads as 0), the pattern as a whole number clamped to the patterns there
// are; what is missing, and a pattern that is no number, keeps its default. A value the module refuses
// to read (longer than a field's text can be) keeps its default too, and onRefused gets the module's
// words for it. The kept pair (ab2, winkel2, char2) is read the same way; a link that names any of
// the three opens the comparison, and pair.a is null for one that names none.
export function pairFromHash(hash, model, patternCount, onRefused = () => {}) {
    const params = new URLSearchParams(hash.replace(/^#/, ''));
    const readPair = (suffix) => {
        const pair = { ...DEFAULTS };
        const read = (key, field) => {
            if (!params.has(key + suffix)) return;
            try {
                pair[key] = model.readField(field, params.get(key + suffix));
            } catch (error) {
                if (error.name !== 'ModelRefusal') throw error;
                onRefused(error.message);
            }
        };
        read('ab', 0);
        read('winkel', 1);
        const p = Number.parseInt(params.get(`char${suffix}`) ?? '', 10);
        if (Number.isFinite(p)) pair.char = Math.min(patternCount - 1, Math.max(0, p));
        return pair;
    };
    const kept = ['ab2', 'winkel2', 'char2'].some((key) => params.has(key));
    return { ...readPair(''), a: kept ? readPair('2') : null };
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
