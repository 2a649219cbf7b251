// The page's own words, German and English side by side: headings, labels, buttons, the footer and the
// sentences the page makes around the module's words. Every word around an angle, a pattern's or a
// preset's name and the fields' words come from the module (model.js), in the language it is set to.
//
// An element of index.html names its text by data-word="key" (its text), data-word-label (its
// aria-label) or data-word-content (a meta element's content); applyWords fills them all.

export const LANGUAGES = ['de', 'en'];

const WORDS = {
    // The product's name, a proper name in both languages, as the program and its desktop entry keep it.
    title: { de: 'Stereo Aufnahmewinkel', en: 'Stereo Aufnahmewinkel' },
    description: {
        de: 'Stereo-Aufnahmewinkel eines Mikrofonpaars planen, auch ohne Netz.',
        en: 'Plan the stereo recording angle of a microphone pair, also offline.',
    },
    languageChoice: { de: 'Sprache', en: 'Language' },
    retry: { de: 'Erneut versuchen', en: 'Try again' },
    resultHeading: { de: 'Aufnahmewinkel', en: 'Stereo recording angle' },
    pairHeading: { de: 'Mikrofonpaar', en: 'Microphone pair' },
    spacing: { de: 'Abstand', en: 'Spacing' },
    angle: { de: 'Winkel', en: 'Angle' },
    patterns: { de: 'Richtcharakteristik', en: 'Polar pattern' },
    presets: { de: 'Anordnungen', en: 'Stereo techniques' },
    curveHeading: { de: 'Wo die Quellen landen', en: 'Where the sources land' },
    curveAxis: { de: 'Richtung der Quelle vor dem Paar', en: 'Direction of the source in front of the pair' },
    listenHeading: { de: 'Anhören', en: 'Listen' },
    listenWhat: {
        de: 'Eine Reihe von Quellen von links nach rechts, je ein kurzes Rauschen, so wie das Paar sie aufnimmt: ' +
            'über zwei Lautsprecher bei ±30° oder über Kopfhörer.',
        en: 'A row of sources from left to right, each a short burst of noise, as the pair records them: ' +
            'over two loudspeakers at ±30° or over headphones.',
    },
    loudspeakers: { de: 'Lautsprecher', en: 'Loudspeakers' },
    headphones: { de: 'Kopfhörer', en: 'Headphones' },
    stop: { de: 'Anhalten', en: 'Stop' },
    whichSource: { de: 'Welche Quelle klingt?', en: 'Which source is sounding?' },
    stageHeading: { de: 'Was braucht die Bühne?', en: 'What does the stage need?' },
    stageWidth: { de: 'Breite des Ensembles', en: 'Width of the ensemble' },
    stageDistance: { de: 'Abstand zur ersten Reihe', en: 'Distance to the front row' },
    updateReady: { de: 'Eine neue Version der Seite ist bereit.', en: 'A new version of the page is ready.' },
    reload: { de: 'Neu laden', en: 'Reload' },
    linkHolds: { de: 'Der Link dieser Seite enthält das Paar: ', en: 'The link of this page holds the pair: ' },
    linkText: { de: 'Link zu diesem Paar', en: 'Link to this pair' },
    modelNote: {
        de: 'Ein Planungsmodell, keine Messung: einfache Näherungen für Laufzeit- und Pegelunterschied, Raum und ' +
            'echte Kapseln sind nicht modelliert.',
        en: 'A planning model, not a measurement: simple approximations of the time and level differences; the ' +
            'room and real capsules are not modelled.',
    },
    worksOffline: {
        de: 'Nach dem ersten Besuch arbeitet die Seite ohne Netz.',
        en: 'After the first visit the page works without a network.',
    },
    offlineFailed: {
        de: 'Die Seite konnte sich nicht für die Arbeit ohne Netz einrichten; ohne Netz öffnet sie nicht.',
        en: 'The page could not set itself up to work without a network; without one it does not open.',
    },
    failure: {
        de: (reason) => `Die Rechnung der Seite konnte nicht geladen werden (${reason}). Ohne sie zeigt die Seite keine Winkel.`,
        en: (reason) => `The page's calculation could not be loaded (${reason}). Without it the page shows no angles.`,
    },
    serverAnswered: { de: (status) => `Antwort des Servers: ${status}`, en: (status) => `the server answered ${status}` },
    noConnection: { de: 'keine Verbindung', en: 'no connection' },
    wrongFile: { de: 'die Datei passt nicht zu dieser Seite', en: 'the file does not fit this page' },
    // The scene's accessible name: the pair's values, the pattern's name and the module's spoken angles.
    scene: {
        de: (ab, winkel, pattern, angles) =>
            `Orchester von oben mit dem Mikrofonpaar, Abstand ${ab} cm, Winkel ${winkel} Grad, ${pattern}. Aufnahmewinkel ${angles}`,
        en: (ab, winkel, pattern, angles) =>
            `Orchestra from above with the microphone pair, spacing ${ab} cm, angle between the axes ${winkel} degrees, ` +
            `${pattern.toLowerCase()}. Stereo recording angle ${angles}`,
    },
    degrees: { de: (n) => `${n} Grad`, en: (n) => `${n} degrees` },
    // The source that sounds now, asked for by "which source".
    noSource: { de: 'Es klingt keine Quelle.', en: 'No source is sounding.' },
    sourceAt: {
        de: (deg) => `Quelle bei ${Math.abs(deg)}°${deg < 0 ? ' links' : deg > 0 ? ' rechts' : ''}.`,
        en: (deg) => `Source at ${Math.abs(deg)}°${deg < 0 ? ' left' : deg > 0 ? ' right' : ''}.`,
    },
    // The curve's marks and the sentence under it.
    curveMark: { de: (percent, step) => `${percent} % bei ${step}°`, en: (percent, step) => `${percent} % at ${step}°` },
    curveBoth: {
        de: (s100, s75) => `Eine Quelle ${s100}° neben der Mitte erscheint ganz in einem Lautsprecher` +
            (s75 !== 0 ? `, eine Quelle bei ${s75}° drei Viertel des Wegs dorthin.` : '.'),
        en: (s100, s75) => `A source ${s100}° off the centre appears fully in one loudspeaker` +
            (s75 !== 0 ? `, a source at ${s75}° three quarters of the way there.` : '.'),
    },
    curvePart: {
        de: (s75) => `Eine Quelle bei ${s75}° erscheint drei Viertel des Wegs zum Lautsprecher; ganz dort erscheint keine Quelle bis 90°.`,
        en: (s75) => `A source at ${s75}° appears three quarters of the way to the loudspeaker; no source up to 90° appears fully there.`,
    },
    curveNone: {
        de: 'Bis 90° neben der Mitte erreicht keine Quelle drei Viertel des Wegs zum Lautsprecher.',
        en: 'No source up to 90° off the centre reaches three quarters of the way to the loudspeaker.',
    },
    // The stage question: what to type, and the angle the stage needs with the pattern's pairs.
    stageAsk: {
        de: 'Breite und Abstand in Metern eingeben, beide größer als 0.',
        en: 'Enter the width and the distance in metres, both greater than 0.',
    },
    stageExact: {
        de: (needed, pattern) => `Die Bühne braucht ${needed}. Paare mit ${pattern}, die ihn geben:`,
        en: (needed, pattern) => `The stage needs ${needed}. ${pattern} pairs that give it:`,
    },
    stageNearest: {
        de: (needed, pattern) => `Die Bühne braucht ${needed}. Mit ${pattern} kommen diese Paare am nächsten:`,
        en: (needed, pattern) => `The stage needs ${needed}. ${pattern} pairs that come nearest:`,
    },
};

let current = 'de';

export function setLanguage(language) {
    current = LANGUAGES.includes(language) ? language : 'de';
}

export function language() {
    return current;
}

// A word of the page in the language set; a sentence with its values filled in.
export function word(key, ...values) {
    const entry = WORDS[key];
    if (!entry) throw new Error(`no word "${key}"`);
    const text = entry[current];
    return typeof text === 'function' ? text(...values) : text;
}

// Every word of the document named by a data-word attribute, and the document's language.
export function applyWords(doc = document) {
    doc.documentElement.lang = current;
    for (const element of doc.querySelectorAll('[data-word]')) element.textContent = word(element.dataset.word);
    for (const element of doc.querySelectorAll('[data-word-label]')) element.setAttribute('aria-label', word(element.dataset.wordLabel));
    for (const element of doc.querySelectorAll('[data-word-content]')) element.setAttribute('content', word(element.dataset.wordContent));
}
