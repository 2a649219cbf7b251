// The page's own words, German and English side by side: headings, labels, buttons, the footer and the
// sentences the page makes around the module's words. Every word around an angle, a pattern's or a
// preset's name, the fields' words and the glossary's terms (the recording angle, the axis angle, the
// curve, the audio example, ...) come from the module (model.js), in the language it is set to; the
// page never spells a term of its own.
//
// An element of index.html names its text by data-word="key" (its text), data-word-label (its
// aria-label) or data-word-content (a meta element's content); applyWords fills them all.

export const LANGUAGES = ['de', 'en'];

// The glossary's terms as the module tells them in the language set (model.terms()); empty until the
// module has loaded, when every text made of them is empty too and keeps its line.
let terms = {};

export function setTerms(given) {
    terms = given ?? {};
}

// A term at the start of a text: "Lokalisationskurve", "Localisation curve" (the glossary gives
// English terms in the case they take inside a sentence).
function startOf(key) {
    const text = terms[key] ?? '';
    return text.charAt(0).toUpperCase() + text.slice(1);
}

// A text made of terms: nothing until every term it names is known.
const ofTerms = (make) => (...values) => (Object.keys(terms).length ? make(terms, ...values) : '');

// A heading or label that is a term alone, in either language.
const termAlone = (key) => ({ de: () => startOf(key), en: () => startOf(key) });

const WORDS = {
    // The product's name, a proper name in both languages, as the program and its desktop entry keep it.
    title: { de: 'Stereo Aufnahmewinkel', en: 'Stereo Aufnahmewinkel' },
    description: {
        de: ofTerms((t) => `Den ${t.recordingAngle} eines Mikrofonpaars planen, auch ohne Netz.`),
        en: ofTerms((t) => `Plan the ${t.recordingAngleLong} of a microphone pair, even offline.`),
    },
    languageChoice: { de: 'Sprache', en: 'Language' },
    retry: { de: 'Erneut versuchen', en: 'Try again' },
    // The first mention of the recording angle, which the large numbers' "SRA 100 %" follow.
    resultHeading: termAlone('recordingAngleFirst'),
    pairHeading: { de: 'Mikrofonpaar', en: 'Microphone pair' },
    spacing: termAlone('spacing'),
    angle: termAlone('axisAngle'),
    patterns: termAlone('polarPattern'),
    presets: termAlone('presets'),
    curveHeading: termAlone('curve'),
    curveAxis: termAlone('sourceAngle'),
    curveShift: termAlone('shift'),
    listenHeading: termAlone('audioExample'),
    listenWhat: {
        de: 'Eine Reihe von Quellen von ganz links bis ganz rechts, je ein kurzes Rauschen, so wie das Paar sie ' +
            'aufnimmt: für zwei Lautsprecher bei ±30° oder für Kopfhörer.',
        en: 'A row of sources from far left to far right, each a short burst of noise, as the pair picks them up: ' +
            'for two loudspeakers at ±30° or for headphones.',
    },
    // What the listening buttons play: the row of bursts or the user's own takes (the latter's name is
    // planning's, from the module).
    listenChoice: { de: 'Was klingt', en: 'What plays' },
    bursts: { de: 'Rauschimpulse', en: 'Noise bursts' },
    takesWhat: {
        de: 'Eigene Aufnahmen, jede zu einem Kanal gemittelt als eine Quelle in ihrer Richtung, alle zugleich, so wie das Paar sie ' +
            'aufnimmt. Jede gilt als Punktquelle im freien Feld; Raum und Übersprechen einer Stützmikrofon-Aufnahme ' +
            'klingen mit.',
        en: 'Your own takes, each averaged to one channel as a source at its direction, all at once, as the pair picks them up. Each is a ' +
            'point source in a free field; a close microphone\'s take brings its own room and spill along.',
    },
    takesPrivate: {
        de: 'Die Dateien verlassen dieses Gerät nicht: Der Browser liest sie selbst, keine Anfrage trägt sie fort, ' +
            'und nichts wird gespeichert. Nach dem Neuladen sind sie vergessen.',
        en: 'The files never leave this device: the browser reads them itself, no request carries them anywhere, ' +
            'and nothing is stored. A reload forgets them.',
    },
    takesPick: { de: 'Aufnahmen hinzufügen (höchstens 16, je bis 10 Minuten)', en: 'Add takes (at most 16, up to 10 minutes each)' },
    takeDirection: { de: 'Richtung', en: 'Direction' },
    takeDirectionOf: { de: (name) => `Richtung von ${name}`, en: (name) => `Direction of ${name}` },
    takeDegrees: {
        de: (deg) => `${Math.abs(deg)} Grad${deg < 0 ? ' links' : deg > 0 ? ' rechts' : ''}`,
        en: (deg) => `${Math.abs(deg)} degrees${deg < 0 ? ' left' : deg > 0 ? ' right' : ''}`,
    },
    takeRemove: { de: 'Entfernen', en: 'Remove' },
    takeRemoveOf: { de: (name) => `${name} entfernen`, en: (name) => `Remove ${name}` },
    takesRendering: { de: (percent) => `Berechnung: ${percent} %`, en: (percent) => `Rendering: ${percent} %` },
    takesFailed: {
        de: (reason) => `Die Aufnahmen ließen sich nicht berechnen (${reason}).`,
        en: (reason) => `The takes could not be rendered (${reason}).`,
    },
    cancel: { de: 'Abbrechen', en: 'Cancel' },
    loudspeakers: { de: 'Lautsprecher', en: 'Loudspeakers' },
    headphones: { de: 'Kopfhörer', en: 'Headphones' },
    stop: { de: 'Anhalten', en: 'Stop' },
    whichSource: { de: 'Welche Quelle klingt?', en: 'Which source is playing?' },
    stageHeading: { de: 'Was braucht die Bühne?', en: 'What does the stage need?' },
    stageWidth: { de: 'Breite des Ensembles', en: 'Ensemble width' },
    // Not "Abstand": that is the spacing of the two microphones.
    stageDistance: { de: 'Entfernung zur ersten Reihe', en: 'Distance to the front row' },
    updateReady: { de: 'Eine neue Version der Seite ist bereit.', en: 'A new version of the page is ready.' },
    reload: { de: 'Neu laden', en: 'Reload' },
    linkHolds: { de: 'Die Adresse dieser Seite enthält das Paar: ', en: "This page's address stores the pair: " },
    linkText: { de: 'Link zu diesem Paar', en: 'Link to this pair' },
    modelNote: {
        de: 'Ein Planungsmodell, keine Messung: einfache Näherungen für Laufzeit- und Pegelunterschied; Raum und ' +
            'echte Kapseln sind nicht modelliert.',
        en: 'A planning model, not a measurement: simple approximations of the time and level differences; neither ' +
            'the room nor real capsules are modelled.',
    },
    worksOffline: {
        de: 'Nach dem ersten Besuch arbeitet die Seite ohne Netz.',
        en: 'After the first visit the page works offline.',
    },
    offlineFailed: {
        de: 'Die Seite konnte sich nicht für die Arbeit ohne Netz einrichten; ohne Netz öffnet sie nicht.',
        en: 'The page could not set itself up to work offline; without a network it does not open.',
    },
    failure: {
        de: (reason) => `Das Rechenmodul konnte nicht geladen werden (${reason}). Ohne es zeigt die Seite keine Winkel.`,
        en: (reason) => `The calculation module could not be loaded (${reason}). Without it the page shows no angles.`,
    },
    serverAnswered: { de: (status) => `Antwort des Servers: ${status}`, en: (status) => `the server answered ${status}` },
    noConnection: { de: 'keine Verbindung', en: 'no connection' },
    wrongFile: { de: 'die Datei passt nicht zu dieser Seite', en: 'the file does not match this page' },
    // The scene's accessible name: the pair's values, the pattern's name (as inside a sentence) and the
    // module's spoken angles.
    scene: {
        de: ofTerms((t, ab, winkel, pattern, angles) =>
            `Orchester von oben mit dem Mikrofonpaar: ${t.spacing} ${ab} cm, ${t.axisAngle} ${winkel} Grad, ${pattern}. ` +
            `${t.recordingAngle} ${angles}`),
        en: ofTerms((t, ab, winkel, pattern, angles) =>
            `Orchestra from above with the microphone pair: ${t.spacing} ${ab} cm, ${t.axisAngle} ${winkel} degrees, ` +
            `${pattern}. ${startOf('recordingAngle')} ${angles}`),
    },
    degrees: { de: (n) => `${n} Grad`, en: (n) => `${n} degrees` },
    // The source that sounds now, asked for by "which source".
    noSource: { de: 'Es klingt keine Quelle.', en: 'No source is playing.' },
    sourceAt: {
        de: (deg) => `Quelle bei ${Math.abs(deg)}°${deg < 0 ? ' links' : deg > 0 ? ' rechts' : ''}.`,
        en: (deg) => `Source at ${Math.abs(deg)}°${deg < 0 ? ' left' : deg > 0 ? ' right' : ''}.`,
    },
    // The curve's marks and the sentence under it.
    curveMark: { de: (percent, step) => `${percent} % bei ${step}°`, en: (percent, step) => `${percent} % at ${step}°` },
    curveBoth: {
        de: (s100, s75) => `Eine Quelle ${s100}° neben der Mitte erscheint ganz in einem Lautsprecher` +
            (s75 !== 0 ? `, eine Quelle ${s75}° neben der Mitte drei Viertel des Wegs dorthin.` : '.'),
        en: (s100, s75) => `A source ${s100}° off centre appears fully in one loudspeaker` +
            (s75 !== 0 ? `, a source ${s75}° off centre three quarters of the way there.` : '.'),
    },
    curvePart: {
        de: (s75) => `Eine Quelle ${s75}° neben der Mitte erscheint drei Viertel des Wegs zum Lautsprecher; ganz dort erscheint keine Quelle bis 90°.`,
        en: (s75) => `A source ${s75}° off centre appears three quarters of the way to the loudspeaker; no source up to 90° appears fully in it.`,
    },
    curveNone: {
        de: 'Bis 90° neben der Mitte erreicht keine Quelle drei Viertel des Wegs zum Lautsprecher.',
        en: 'No source up to 90° off centre gets three quarters of the way to the loudspeaker.',
    },
    // The stage question: what to type (its sentence with the angle comes from the module).
    stageAsk: {
        de: 'Breite und Entfernung in Metern eingeben, beide größer als 0.',
        en: 'Enter the width and the distance in metres, both greater than 0.',
    },
    // The stage chart's text: the picture's content in words; its pairs are the buttons above it.
    stageChart: {
        de: ofTerms((t, deg, pattern) => `Diagramm: die Linie der Paare (${pattern}) mit ${t.sra100} = ${deg}°, ` +
            `${startOf('spacing')} 0 bis 300 cm nach rechts, ${startOf('axisAngle')} 0 bis 180° nach oben. ` +
            'Ihre Paare stehen als Knöpfe darüber.'),
        en: ofTerms((t, deg, pattern) => `Chart: the line of the pairs (${pattern}) with ${t.sra100} = ${deg}°, ` +
            `${t.spacing} 0 to 300 cm across, ${t.axisAngle} 0 to 180° up. Its pairs are the buttons above.`),
    },
    stageChartHeading: {
        de: (deg) => `Die Bühne braucht ${deg}°: wo die Paare ihn ergeben`,
        en: (deg) => `The stage needs ${deg}°: where the pairs give it`,
    },
    stageChartNone: {
        de: 'Diagramm: ohne Breite und Entfernung keine Linie.',
        en: 'Chart: no line without a width and a distance.',
    },
    sra100: termAlone('sra100'),
    sra75: termAlone('sra75'),
    // The page's own scene labels, in the number format of everything that is ours: "SRA 100 % = 94°",
    // "SRA 75 % ≥ 180°" (shown: the module's large number, which carries its "≥").
    sceneLabel: {
        de: ofTerms((t, percent, shown) => `${percent === 100 ? t.sra100 : t.sra75} ${shown.startsWith('≥') ? '' : '= '}${shown}`),
        en: ofTerms((t, percent, shown) => `${percent === 100 ? t.sra100 : t.sra75} ${shown.startsWith('≥') ? '' : '= '}${shown}`),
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
