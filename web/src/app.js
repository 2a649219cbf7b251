// The page: the pair's three values, the presets, the two angles as numbers and drawn over the
// orchestra, the localisation curve and the stage question, in German or English. Every number shown
// and every word around one comes from the model module (model.js), the page's own words from
// words.js; this script holds the pair and the language and wires the controls to the parts that draw
// it (scene, curve, stage), to the address and to the one voice that tells the angles (announce).
import { loadModel } from './model.js';
import { createAddress, hashOf, languageFromHash, pairFromHash } from './address.js';
import { createAnnouncer } from './announce.js';
import { ENDED, createCompare, keptPair, swappedPairs } from './compare.js';
import { createCurve } from './curve.js';
import { createListening } from './listen.js';
import { keepOffline, lookForUpdate, noteUpdates } from './offline.js';
import { createScene } from './scene.js';
import { createStage } from './stage.js';
import { createTakes, ownTakesWord } from './takes.js';
import { applyWords, language, setLanguage, setTerms, word } from './words.js';

const SPACING_FIELD = 0;
const ANGLE_FIELD = 1;

const $ = (id) => document.getElementById(id);

// lang: the language the page's link keeps, '' until the page knows it (see showLanguage); a: the pair
// kept for comparison, or null.
const state = { ab: 0, winkel: 0, char: 0, preset: -1, lang: '', a: null };
let model = null;
let presets = [];
let names = [];
let answer = null;
let parts = null;

// --- Showing the pair --------------------------------------------------------------------------

// A slider's step leaves most of the page as it was; what did not change is not written again, so
// that the browser has nothing to restyle there.
function setAttribute(element, name, value) {
    if (element.getAttribute(name) !== value) element.setAttribute(name, value);
}

// The large number of one angle; a text in place of a number ("nicht erreicht") is set smaller in
// the same height, so that nothing below it moves.
function showAngle(element, degrees) {
    const text = model.shownAngle(degrees);
    // Changed in place: the text node keeps its place in the layout, nothing is rebuilt.
    if (element.firstChild.data !== text) element.firstChild.data = text;
    element.classList.toggle('words', !/\d/.test(text));
}

// The curve follows every change while it is in sight. Out of sight (on a phone it is below the
// pair), it follows a slider once the steps rest, as the address does, and at once when it comes
// into sight.
const CURVE_REST_MS = 150;
let curveInSight = true;
let curveBehind = 0; // the timer of a curve not yet redrawn, 0 when it shows the pair
function drawCurve() {
    clearTimeout(curveBehind);
    curveBehind = 0;
    parts.curve.draw(model.curve(state.ab, state.winkel, state.char));
}
function curveLater() {
    clearTimeout(curveBehind);
    curveBehind = setTimeout(drawCurve, CURVE_REST_MS);
}

let shownPattern = -1;
function render(how) {
    state.preset = model.presetOf(state.ab, state.winkel, state.char);
    answer = model.angles(state.ab, state.winkel, state.char);
    const kept = parts.compare.show(state.a);
    // The scene first: measuring its labels makes the browser bring the page's style up to date,
    // which costs nothing before this change has written to the page.
    parts.scene.draw({
        answer, ab: state.ab, winkel: state.winkel, kept,
        labels: [word('sceneLabel', 100, model.shownAngle(answer.angle100)),
            answer.angle75 >= 0 ? word('sceneLabel', 75, model.shownAngle(answer.angle75)) : ''],
    });
    showAngle($('angle100'), answer.angle100);
    showAngle($('angle75'), answer.angle75);
    for (const [id, value] of [['abRange', state.ab], ['winkelRange', state.winkel]]) {
        if ($(id).value !== `${value}`) $(id).value = value;
    }
    for (const [id, value] of [['abField', state.ab], ['winkelField', state.winkel]]) {
        if ((document.activeElement !== $(id) || !fieldEdited.has(id)) && $(id).value !== `${value}`) $(id).value = value;
    }
    for (const button of $('patterns').children) {
        setAttribute(button, 'aria-pressed', String(Number(button.dataset.pattern) === state.char));
    }
    for (const button of $('presets').children) {
        setAttribute(button, 'aria-pressed', String(Number(button.dataset.preset) === state.preset));
    }
    const presetName = state.preset >= 0 ? presets[state.preset].caption : '';
    if ($('presetName').textContent !== presetName) $('presetName').textContent = presetName;
    setAttribute($('scene'), 'aria-label',
        word('scene', state.ab, state.winkel, model.patternForm(state.char, 'inSentence'), model.spokenAngles('', answer)));
    setAttribute($('abRange'), 'aria-valuetext', `${state.ab} cm`);
    setAttribute($('winkelRange'), 'aria-valuetext', word('degrees', state.winkel));
    if (how === 'step' && !curveInSight) curveLater();
    else drawCurve();
    if (shownPattern !== state.char) {
        shownPattern = state.char;
        parts.stage.update(state.char);
    }
    parts.stage.mark(state);
    // The stage chart marks the kept pair too, where its pattern is the chart's; a step leaves it be.
    if (keptOnChart !== state.a) {
        keptOnChart = state.a;
        parts.stage.setKept(state.a);
    }
    setAttribute($('link'), 'href', hashOf(state));
    if (how === 'step') parts.address.soon(state);
    else parts.address.now(state);
}

let keptOnChart = null;

// A change of the pair, told once the page rests from it: the preset's name first where the pair is
// one, else the name given (a pattern's), else the angles alone.
// With a comparison, the change is told for both pairs, B first.
let replay = 0;
// What plays starts again with the new pair (or takes) once the change rests.
function playAgain(how) {
    if (parts.listening.playing) {
        clearTimeout(replay);
        replay = setTimeout(() => parts.listening.playing && parts.listening.play(parts.listening.mode), how === 'step' ? 300 : 0);
    }
}

function setPair(pair, how = 'now', name = '') {
    Object.assign(state, pair);
    render(how);
    playAgain(how);
    tellPair(name);
}

function tellPair(name = '') {
    parts.announcer.later(() => parts.compare.spoken(state,
        () => model.spokenAngles(state.preset >= 0 ? presets[state.preset].caption : name, answer)));
}

// The comparison's commands. None starts the row again: a swap while it plays hands the sound over to
// the other pair at the same moment of the row. Own takes are rendered in a worker for one pair at a
// time, so there a swap plays them again through the other pair.
function compareCommand(name) {
    if (name === 'swap' && !state.a) return;
    Object.assign(state, name === 'keep' ? keptPair(state) : name === 'swap' ? swappedPairs(state) : ENDED);
    render('now');
    if (name === 'swap') {
        clearTimeout(replay);
        if (ownTakes) playAgain('now');
        else parts.listening.handOver();
    }
    tellPair();
}

// --- Controls ----------------------------------------------------------------------------------

// A field takes its text on Return and when it loses the focus after an edit, as in the program; it
// then shows the value taken.
const fieldEdited = new Set();
function wireField(fieldId, field, key) {
    const input = $(fieldId);
    const take = () => {
        fieldEdited.delete(fieldId);
        let value;
        try {
            value = model.readField(field, input.value);
        } catch (error) {
            // A text the module refuses to read leaves the pair as it was, and says why.
            if (error.name !== 'ModelRefusal') throw error;
            showRefusal('pairRefused', error.message);
            input.value = state[key];
            return;
        }
        showRefusal('pairRefused', '');
        input.value = value;
        setPair({ [key]: value });
    };
    input.addEventListener('input', () => fieldEdited.add(fieldId));
    input.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
            event.preventDefault();
            take();
        }
    });
    input.addEventListener('blur', () => {
        if (fieldEdited.has(fieldId)) take();
    });
}

// What the module would not take, in its words, beside the control that asked, and said by the
// page's one voice; '' takes it away.
function showRefusal(id, text) {
    if ($(id).textContent !== text) $(id).textContent = text;
    $(id).hidden = text === '';
    if (text) parts.announcer.later(text, 0);
}

// Every step of a slider redraws; the address and the announcement follow once it rests.
function wireRange(rangeId, key) {
    const range = $(rangeId);
    range.addEventListener('input', () => setPair({ [key]: Number(range.value) }, 'step'));
}

// The words and limits of a value's field and slider, as the program has them.
function describeValue(prefix, field) {
    const words = model.field(field);
    $(`${prefix}Range`).max = words.maximum;
    $(`${prefix}Field`).setAttribute('aria-label', words.name);
    $(`${prefix}Hint`).textContent = words.hint;
    $(`${prefix}Unit`).textContent = words.suffix.trim();
}

function buildButtons() {
    const patterns = $('patterns');
    names.forEach((name, index) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = name;
        button.dataset.pattern = index;
        button.addEventListener('click', () => setPair({ char: index }, 'now', names[index]));
        patterns.append(button);
    });
    const list = $('presets');
    presets.forEach((preset, index) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = preset.caption;
        button.dataset.preset = index;
        button.addEventListener('click', () => setPair({ ab: preset.spacingCm, winkel: preset.axisAngleDeg, char: preset.pattern }));
        list.append(button);
    });
}

// A pair taken from the stage answer: shown as chosen there, and the angles brought into view where
// they are off the screen (on a phone they are far above).
function takeOffered(row) {
    setPair({ ab: row.spacingCm, winkel: row.axisAngleDeg, char: row.pattern });
    const angles = document.querySelector('.angles').getBoundingClientRect();
    if (angles.bottom < 0 || angles.top > innerHeight) {
        const still = matchMedia('(prefers-reduced-motion: reduce)').matches;
        document.querySelector('.result').scrollIntoView({ block: 'start', behavior: still ? 'auto' : 'smooth' });
    }
}

function wire() {
    parts = {
        announcer: createAnnouncer($('announce')),
        address: createAddress(),
        scene: createScene($('scene')),
        curve: createCurve($('curve'), $('curveText')),
    };
    parts.compare = createCompare({
        model, curve: parts.curve, command: compareCommand,
        elements: { keep: $('compareKeep'), swap: $('compareSwap'), end: $('compareEnd'), line: $('keptAngles') },
    });
    new IntersectionObserver(([entry]) => {
        curveInSight = entry.isIntersecting;
        if (curveInSight && curveBehind) drawCurve();
    }).observe(document.querySelector('.curve'));
    parts.stage = createStage({
        model, captionOf: (preset) => presets[preset].caption,
        width: $('stageWidth'), distance: $('stageDistance'), sentence: $('stageAngle'), list: $('nearest'),
        choose: takeOffered, told: (text, restMs) => parts.announcer.later(text, restMs),
        picture: $('stageChart'), heading: $('stageChartHeading'),
    });
    parts.listening = createListening({
        render: (how, rate, pair) => (ownTakes ? parts.takes.render(how, rate)
            : model.render(pair.ab, pair.winkel, pair.char, how, [], rate)),
        pairs: () => [state, state.a],
        onCancel: () => parts.takes.cancel(),
        onSource: (sourceDeg) => {
            parts.scene.sound(sourceDeg);
            parts.curve.sound(sourceDeg);
        },
        onRefused: (text) => showRefusal('listenRefused', text),
    });
    $('listenSpeakers').addEventListener('click', () => parts.listening.play('loudspeakers'));
    $('listenPhones').addEventListener('click', () => parts.listening.play('headphones'));
    $('listenStop').addEventListener('click', () => parts.listening.stop());
    parts.takes = createTakes({
        marks: $('takeMarks'), model, pair: () => state, rate: () => parts.listening.rate(), language,
        told: (text) => parts.announcer.later(text, 0),
    });
    parts.takes.onChange = (how) => ownTakes && playAgain(how);
    $('takesCancel').addEventListener('click', () => parts.listening.stop());
    for (const [id, own] of [['listenBursts', false], ['listenOwn', true]]) {
        $(id).addEventListener('click', () => chooseListening(own));
    }
    // Which source sounds is said only when asked: the row changes source twice a second.
    $('listenWhich').addEventListener('click', () => {
        const source = parts.listening.current();
        const where = source === null ? word('noSource') : word('sourceAt', source);
        // With a comparison, which of the two pairs is heard: always the one the controls set.
        parts.announcer.later(state.a && source !== null ? `B: ${where}` : where, 0);
    });
    buildButtons();
    describeModelWords();
    wireRange('abRange', 'ab');
    wireRange('winkelRange', 'winkel');
    wireField('abField', SPACING_FIELD, 'ab');
    wireField('winkelField', ANGLE_FIELD, 'winkel');
    $('stageForm').addEventListener('submit', (event) => event.preventDefault());
    window.addEventListener('hashchange', () => {
        // Read before the language's redraw writes the address of the pair shown until now.
        const hash = location.hash;
        const linked = languageFromHash(hash);
        if (linked) showLanguage(linked);
        showRefusal('pairRefused', '');
        setPair(pairFromHash(hash, model, names.length, (text) => showRefusal('pairRefused', text)));
    });
}

// The buttons play the row of bursts or the own takes; what plays stops at the change.
let ownTakes = false;
function chooseListening(own) {
    if (own === ownTakes) return;
    parts.listening.stop();
    ownTakes = own;
    $('listenBursts').setAttribute('aria-pressed', String(!own));
    $('listenOwn').setAttribute('aria-pressed', String(own));
    $('takes').hidden = !own;
    $('takeMarks').classList.toggle('shown', own);
    $('listenWhat').hidden = own;
    // Takes sound at once: there is no one source to name.
    $('listenWhich').hidden = own;
}

// The words the module tells around the controls, in its language.
function describeModelWords() {
    // A refusal is told in the language it came in; a new language starts without it.
    showRefusal('pairRefused', '');
    showRefusal('listenRefused', '');
    $('listenCredit').textContent = model.listenCredit();
    $('listenOwn').textContent = ownTakesWord(model);
    parts.takes.relabel();
    parts.compare.relabel();
    describeValue('ab', SPACING_FIELD);
    describeValue('winkel', ANGLE_FIELD);
    [...$('patterns').children].forEach((button, index) => { button.textContent = names[index]; });
    [...$('presets').children].forEach((button, index) => { button.textContent = presets[index].caption; });
}

// --- Language ----------------------------------------------------------------------------------

// The language comes from the link (lang=en, lang=de), else from the switch as this device remembers
// it, else from the browser's languages as the module's rule reads them.
const REMEMBERED = 'saw-language';
const PICTURES = {
    de: { src: 'orchester.webp', srcset: 'orchester.webp 1x, orchester-2x.webp 2x' },
    en: { src: 'orchester-en.webp', srcset: 'orchester-en.webp 1x, orchester-en-2x.webp 2x' },
};
const MANIFESTS = { de: 'manifest.webmanifest', en: 'manifest-en.webmanifest' };
let languageShown = false;
let languageGuessed = false; // shown without the module to ask, as the page's first language

function rememberedLanguage() {
    try {
        const lang = localStorage.getItem(REMEMBERED);
        return lang === 'de' || lang === 'en' ? lang : null;
    } catch {
        return null; // storage refused: the switch holds for this page only
    }
}

function rememberLanguage(lang) {
    try {
        localStorage.setItem(REMEMBERED, lang);
    } catch {
        // As above.
    }
}

// Shows the page in `lang` ('de' or 'en'): every word anew, the picture with its sections named in
// it, its manifest, and the link, which keeps the language, so that a shared link opens in the
// sender's language whatever the receiver's browser asks for.
function showLanguage(lang) {
    const changed = !languageShown || lang !== language();
    languageShown = true;
    state.lang = lang;
    if (!changed) {
        if (parts) render('now');
        return;
    }
    setLanguage(lang);
    if (model) {
        model.setLanguage(lang);
        setTerms(model.terms());
    }
    applyWords();
    for (const button of $('languages').querySelectorAll('button')) {
        setAttribute(button, 'aria-pressed', String(button.dataset.language === lang));
    }
    $('manifest').setAttribute('href', MANIFESTS[lang]);
    $('orchestra').srcset = PICTURES[lang].srcset;
    $('orchestra').src = PICTURES[lang].src;
    if (failure) showFailure();
    if (!model) return;
    presets = model.presets();
    names = model.patternNames();
    if (!parts) return;
    describeModelWords();
    parts.curve.relabel();
    parts.stage.update(state.char);
    render('now');
}


// --- Start, and a model that cannot be loaded ----------------------------------------------------

async function fetchModel(again) {
    // Again: past the HTTP cache, which may hold the failed answer.
    const response = await fetch(again ? new Request('saw.wasm', { cache: 'reload' }) : 'saw.wasm');
    if (!response.ok) throw Object.assign(new Error(`saw.wasm: ${response.status}`), { status: response.status });
    return loadModel(response);
}

async function start(again = false) {
    model = await fetchModel(again);
    failure = null;
    // Where neither the link nor the switch chose, the module's rule reads the browser's languages.
    const lang = languageShown && !languageGuessed ? language() : model.languageOf(navigator.languages ?? [navigator.language]);
    languageGuessed = false;
    model.setLanguage(lang);
    setTerms(model.terms());
    presets = model.presets();
    names = model.patternNames();
    showLanguage(lang);
    // The texts made of the module's terms, also where the language was shown before it came.
    applyWords();
    document.body.classList.remove('no-model');
    $('failure').hidden = true;
    wire();
    Object.assign(state, pairFromHash(location.hash, model, names.length, (text) => showRefusal('pairRefused', text)));
    render('now');
    performance.mark('saw-first-angles');
    // The frame that shows them is being made now.
    requestAnimationFrame(() => performance.mark('saw-first-frame'));
    document.documentElement.dataset.ready = 'true';
}

// Why the model could not be loaded: the key of a page word and its values.
let failure = null;
function showFailure() {
    $('failureText').textContent = word('failure', word(...failure));
}

function failed(error) {
    model = null;
    document.body.classList.add('no-model');
    failure = error.status ? ['serverAnswered', error.status] : error instanceof TypeError ? ['noConnection'] : ['wrongFile'];
    console.warn(error);
    // Without the module its rule cannot read the browser's languages: the page's first language.
    if (!languageShown) {
        showLanguage('de');
        languageGuessed = true;
    }
    showFailure();
    $('failure').hidden = false;
    document.documentElement.dataset.failed = 'true';
}

$('retry').addEventListener('click', () => {
    $('retry').disabled = true;
    start(true).catch(failed).finally(() => {
        $('retry').disabled = false;
    });
});

for (const button of $('languages').querySelectorAll('button')) {
    button.addEventListener('click', () => {
        rememberLanguage(button.dataset.language);
        showLanguage(button.dataset.language);
    });
}
// Known before the module loads where a link or the switch chose it.
const chosenLanguage = languageFromHash(location.hash) ?? rememberedLanguage();
if (chosenLanguage) showLanguage(chosenLanguage);
noteUpdates($('update'), $('updateReload'));
lookForUpdate();
start().catch(failed).finally(() => keepOffline($('offline')));

// For the tests and the benchmark: the model the page uses.
window.sawPage = {
    state,
    get model() { return model; },
    get answer() { return answer; },
    get sounding() { return parts ? parts.scene.sounding : null; },
    get takes() { return parts ? parts.takes : null; },
    // The stage chart: its setKept(pair | null) marks a pair kept for comparison as "A".
    get stageChart() { return parts ? parts.stage.chart : null; },
};
