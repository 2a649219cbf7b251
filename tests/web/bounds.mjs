// The module's interface holds its bounds. First in Node: every entry point that takes a count, an
// index or a text's length is handed one more than it takes (and one less than its first), refuses
// it with its sign (a null place or -1) and says why in the page's language, takes its limit itself,
// and writes nowhere it should not: afterwards the default row, a row of three, the presets and the
// words come out as from a module that never saw a refusal. Then in Chromium: the page shows the
// module's words where a link, a field or the listening row asked too much, and goes on working.
//
//   node bounds.mjs SITE_DIR
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { check, checking, finish } from './checks.mjs';
import { CHROMIUM, CHROMIUM_ARGS, serve } from './serve.mjs';

const [siteDir] = process.argv.slice(2);
const modelSource = readFileSync(join(siteDir, 'model.js'), 'utf8');
const { loadModel } = await import('data:text/javascript;base64,' + Buffer.from(modelSource).toString('base64'));
const wasm = readFileSync(join(siteDir, 'saw.wasm'));

// A checksum of the float bits of a render.
function checksum(row) {
    let h = 2166136261;
    for (const channel of [row.left, row.right]) {
        const bits = new Uint32Array(channel.buffer, channel.byteOffset, channel.length);
        for (let i = 0; i < bits.length; ++i) h = Math.imul(h ^ bits[i], 16777619) >>> 0;
    }
    return h;
}

// What a module answers for the things the page reads from it.
function answers(model) {
    return JSON.stringify({
        speakers: checksum(model.render(17, 110, 2, 'loudspeakers')),
        three: checksum(model.render(0, 90, 4, 'headphones', [-30, 0, 30])),
        takes: checksum(model.mix(30, 90, 3, 'headphones', [
            { name: 'a.wav', directionDeg: -45, samples: Float32Array.from({ length: 20000 }, (_, i) => Math.sin(i / 7) / 2) },
            { name: 'b.wav', directionDeg: 20, samples: Float32Array.from({ length: 9000 }, (_, i) => ((i * 7919) % 201) / 400 - 0.25) },
        ], 48000)),
        presets: model.presets(),
        patterns: model.patternNames(),
        fields: [model.field(0), model.field(1)],
        angles: model.angles(17, 110, 2),
        typed: model.readField(0, 'Abstand: 35 cm'),
        timing: [0, 1, 2].map((w) => model.x.sawListenTiming(w, 44100)),
    });
}

// 1. In Node, through the module's exports.
checking('module');
const fresh = answers(await loadModel(wasm));
const model = await loadModel(wasm);
const x = model.x;
const said = () => model.text(x.sawRefusal());
const text1001 = 'x'.repeat(1001);

// Each entry point: one beyond its last (and below its first where that is a number one could
// pass), its sign of refusal, and the words German and English.
const REFUSED = [
    ['sawListenSources(1001)', () => x.sawListenSources(1001), 0,
        'Eine Reihe nimmt 0 bis 1000 Quellen, nicht 1001.', 'A row takes 0 to 1000 sources, not 1001.'],
    ['sawListenSources(-1)', () => x.sawListenSources(-1), 0,
        'Eine Reihe nimmt 0 bis 1000 Quellen, nicht -1.', 'A row takes 0 to 1000 sources, not -1.'],
    ['sawTypedText(1001)', () => x.sawTypedText(1001), 0,
        'Ein eingegebener Text nimmt 0 bis 1000 Bytes, nicht 1001.', 'A typed text takes 0 to 1000 bytes, not 1001.'],
    ['sawTypedText(-1), a size of 2^32 - 1', () => x.sawTypedText(-1), 0,
        'Ein eingegebener Text nimmt 0 bis 1000 Bytes, nicht 4294967295.',
        'A typed text takes 0 to 1000 bytes, not 4294967295.'],
    ['sawPresetValues(6)', () => x.sawPresetValues(6), 0,
        'Anordnung 6 gibt es nicht, nur 0 bis 5.', 'There is no preset 6, only 0 to 5.'],
    ['sawPresetValues(-1)', () => x.sawPresetValues(-1), 0,
        'Anordnung -1 gibt es nicht, nur 0 bis 5.', 'There is no preset -1, only 0 to 5.'],
    ['sawPresetCaption(6)', () => x.sawPresetCaption(6), 0,
        'Anordnung 6 gibt es nicht, nur 0 bis 5.', 'There is no preset 6, only 0 to 5.'],
    ['sawPatternName(5)', () => x.sawPatternName(5), 0,
        'Richtcharakteristik 5 gibt es nicht, nur 0 bis 4.', 'There is no polar pattern 5, only 0 to 4.'],
    ['sawPatternName(-1)', () => x.sawPatternName(-1), 0,
        'Richtcharakteristik -1 gibt es nicht, nur 0 bis 4.', 'There is no polar pattern -1, only 0 to 4.'],
    ['sawFieldWord(2, 0)', () => x.sawFieldWord(2, 0), 0,
        'Feld 2 gibt es nicht, nur 0 bis 1.', 'There is no field 2, only 0 to 1.'],
    ['sawFieldWord(0, 4)', () => x.sawFieldWord(0, 4), 0,
        'Wort eines Felds 4 gibt es nicht, nur 0 bis 3.', 'There is no word of a field 4, only 0 to 3.'],
    ['sawFieldMaximum(2)', () => x.sawFieldMaximum(2), -1,
        'Feld 2 gibt es nicht, nur 0 bis 1.', 'There is no field 2, only 0 to 1.'],
    ['sawReadField(-1)', () => x.sawReadField(-1), -1,
        'Feld -1 gibt es nicht, nur 0 bis 1.', 'There is no field -1, only 0 to 1.'],
    ['sawSetLanguage(2)', () => x.sawSetLanguage(2), -1,
        'Sprache 2 gibt es nicht, nur 0 bis 1.', 'There is no language 2, only 0 to 1.'],
    ['sawRender(mode 2)', () => x.sawRender(17, 110, 2, 2, 44100), -1,
        'Wiedergabe 2 gibt es nicht, nur 0 bis 1.', 'There is no way of listening 2, only 0 to 1.'],
    ['sawListenTiming(3)', () => x.sawListenTiming(3, 44100), -1,
        'Zeitangabe 3 gibt es nicht, nur 0 bis 2.', 'There is no timing 3, only 0 to 2.'],
    // Own takes: refused in planning's words for takes where a take is concerned.
    ['sawTakes(17)', () => x.sawTakes(17), 0,
        '17 Aufnahmen: höchstens 16 klingen zugleich', '17 takes: at most 16 sound at once'],
    ['sawTakes(-1)', () => x.sawTakes(-1), 0,
        'Aufnahme -1 gibt es nicht, nur 0 bis 16.', 'There is no take -1, only 0 to 16.'],
    ['sawTakeSamples(1) of one take', () => (x.sawTakes(1), x.sawTakeSamples(1, 10, 44100)), 0,
        'Aufnahme 1 gibt es nicht, nur 0 bis 0.', 'There is no take 1, only 0 to 0.'],
    ['sawTakeSamples(-1)', () => (x.sawTakes(1), x.sawTakeSamples(-1, 10, 44100)), 0,
        'Aufnahme -1 gibt es nicht, nur 0 bis 0.', 'There is no take -1, only 0 to 0.'],
    ['sawTakeSamples of ten minutes and a frame', () => (x.sawTakes(1), model.give('a.wav'), x.sawTakeSamples(0, 600 * 44100 + 1, 44100)), 0,
        "'a.wav' dauert 600 s: eine Aufnahme darf höchstens 10 Minuten dauern", "'a.wav' lasts 600 s: a take may last at most 10 minutes"],
    ['sawTakeSamples of no frame', () => (x.sawTakes(1), model.give('a.wav'), x.sawTakeSamples(0, 0, 44100)), 0,
        "'a.wav' ist leer: sie enthält keinen Klang", "'a.wav' is empty: it holds no sound"],
    ['sawCheckTake(16)', () => x.sawCheckTake(16, 10, 44100, 1), -1,
        '17 Aufnahmen: höchstens 16 klingen zugleich', '17 takes: at most 16 sound at once'],
    ['sawCheckTake(-1)', () => x.sawCheckTake(-1, 10, 44100, 1), -1,
        'Aufnahme -1 gibt es nicht, nur 0 bis 15.', 'There is no take -1, only 0 to 15.'],
    ['sawSpreadDirection(17, 0)', () => x.sawSpreadDirection(17, 0), 1000,
        'Aufnahme 17 gibt es nicht, nur 1 bis 16.', 'There is no take 17, only 1 to 16.'],
    ['sawSpreadDirection(2, 2)', () => x.sawSpreadDirection(2, 2), 1000,
        'Aufnahme 2 gibt es nicht, nur 0 bis 1.', 'There is no take 2, only 0 to 1.'],
    ['sawMix(mode 2)', () => x.sawMix(17, 110, 2, 2, 44100), -1,
        'Wiedergabe 2 gibt es nicht, nur 0 bis 1.', 'There is no way of listening 2, only 0 to 1.'],
    ['sawStageLine(5, 74)', () => x.sawStageLine(5, 74), -1,
        'Richtcharakteristik 5 gibt es nicht, nur 0 bis 4.', 'There is no polar pattern 5, only 0 to 4.'],
    ['sawStageLine(-1, 74)', () => x.sawStageLine(-1, 74), -1,
        'Richtcharakteristik -1 gibt es nicht, nur 0 bis 4.', 'There is no polar pattern -1, only 0 to 4.'],
];
for (const [language, index] of [['de', 3], ['en', 4]]) {
    model.setLanguage(language);
    for (const entry of REFUSED) {
        const [name, call, sign] = entry;
        const answer = call();
        check(answer === sign, `${name}: answers ${answer}, not the sign of refusal ${sign}`);
        check(said() === entry[index], `${name} in ${language}: says '${said()}'`);
    }
}
model.setLanguage('de');

// Each limit itself is taken.
check(x.sawListenSources(1000) !== 0, 'a row of 1000 sources is taken');
check(x.sawListenSources(0) !== 0, 'a row of none (the default) is taken');
check(x.sawTypedText(1000) !== 0 && x.sawTypedText(0) !== 0, 'a typed text of 1000 bytes, and of none, is taken');
check(x.sawPresetValues(5) !== 0 && x.sawPresetCaption(0) !== 0, 'the first and the last preset are there');
check(x.sawPatternName(4) !== 0 && x.sawPatternName(0) !== 0, 'the first and the last pattern are there');
check(x.sawFieldWord(1, 3) !== 0 && x.sawFieldMaximum(1) === 180 && x.sawListenTiming(2, 44100) >= 0, 'the last field, word and timing are there');
check(model.readField(1, '7'.padEnd(1000, ' ')) === 7, 'a field reads a text of 1000 bytes');
check(x.sawSpreadDirection(16, 15) === 84 && x.sawSpreadDirection(1, 0) === 0, 'the spread of sixteen takes and of one is there');
check(x.sawTakes(16) !== 0 && x.sawTakeSamples(15, 600 * 48000, 48000) !== 0 && x.sawTakeSamples(0, 1, 44100) !== 0 &&
    x.sawCheckTake(15, 600 * 44100, 44100, 1) === 0, 'sixteen takes, one of ten minutes and one of a frame, are taken');
// The stage chart's line: both ends of the patterns, and levels no pair reaches give no line at all.
check(x.sawStageLine(0, 74) > 0 && x.sawStageLine(4, 74) > 0, 'the stage line of the first and the last pattern is there');
check(x.sawStageLine(2, -5) === 0 && x.sawStageLine(2, 1000) === 0 && model.stageLine(2, 1000).length === 0,
    'a level beyond every angle gives no stage line');
check(Number.isInteger(model.readField(0, `${'ü'.repeat(499)}12`)), 'a text of 1000 bytes in UTF-8, of 501 characters, is read');

// Through the page's reader: thrown as the module's refusal, with its words, before anything is written.
const refusal = (what) => {
    try {
        what();
        return null;
    } catch (error) {
        return `${error.name}: ${error.message}`;
    }
};
for (const count of [1001, 1500]) {
    check(refusal(() => model.render(17, 110, 2, 'loudspeakers', new Array(count).fill(0))) ===
        `ModelRefusal: Eine Reihe nimmt 0 bis 1000 Quellen, nicht ${count}.`, `a row of ${count} sources is refused`);
}
check(refusal(() => model.render(17, 110, 2, 'loudspeakers', new Array(1_000_000).fill(0))) ===
    'ModelRefusal: Eine Reihe nimmt 0 bis 1000 Quellen, nicht 1000000.', 'a row of a million sources is refused');
check(refusal(() => model.readField(0, text1001)) ===
    'ModelRefusal: Ein eingegebener Text nimmt 0 bis 1000 Bytes, nicht 1001.', 'a field text of 1001 bytes is refused');
check(refusal(() => model.readField(0, 'ü'.repeat(501))) ===
    'ModelRefusal: Ein eingegebener Text nimmt 0 bis 1000 Bytes, nicht 1002.', 'a text is measured in bytes, not characters');
model.setLanguage('en');
check(refusal(() => model.readLength(text1001)) === 'ModelRefusal: A typed text takes 0 to 1000 bytes, not 1001.',
    'a length of 1001 bytes is refused, in English');
check(refusal(() => model.languageOf(new Array(200).fill('de-DE'))) ===
    'ModelRefusal: A typed text takes 0 to 1000 bytes, not 1199.', 'a list of languages of 1199 bytes is refused');
model.setLanguage('de');

// After all of it the module answers as one that never refused anything.
check(answers(model) === fresh, 'after the refusals the module answers as a fresh one (the default row renders)');

// 2. In the browser: the page shows the module's words, in its language, and goes on working.
const profile = mkdtempSync(join(tmpdir(), 'saw-chromium-'));
const browser = await puppeteer.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS, userDataDir: profile });
const server = await serve(siteDir);
try {
    for (const lang of ['de', 'en']) {
        checking(`page, ${lang}`);
        const texts = lang === 'de'
            ? { text: 'Ein eingegebener Text nimmt 0 bis 1000 Bytes, nicht 1001.', row: 'Eine Reihe nimmt 0 bis 1000 Quellen, nicht 1001.' }
            : { text: 'A typed text takes 0 to 1000 bytes, not 1001.', row: 'A row takes 0 to 1000 sources, not 1001.' };
        const page = await browser.newPage();
        await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
        page.on('pageerror', (error) => check(false, `page error: ${error.message}`));
        await page.evaluateOnNewDocument(`(() => {
            window.handed = 0;
            const copy = AudioBuffer.prototype.copyToChannel;
            AudioBuffer.prototype.copyToChannel = function (...args) { ++window.handed; return copy.apply(this, args); };
        })()`);
        // A link whose spacing is longer than a field's text: the spacing stays at its default.
        await page.goto(`${server.url}#ab=${'1'.repeat(1001)}&winkel=110&char=2&lang=${lang}`);
        await page.waitForSelector('html[data-ready]', { timeout: 15000 });
        const shown = (id) => page.$eval(`#${id}`, (e) => (e.hidden ? null : e.textContent));
        check(await shown('pairRefused') === texts.text, `a link too long: says ${await shown('pairRefused')}`);
        check((await page.evaluate(() => [window.sawPage.state.ab, window.sawPage.state.winkel].join())) === '65,110',
            'a link too long: the spacing keeps its default, the rest of the link counts');
        check(/\d/.test(await page.$eval('#angle100', (e) => e.textContent)), 'a link too long: the angles are shown');
        // A field's text too long: the pair stays, and a text that fits is taken and takes the words away.
        await page.$eval('#abField', (e, text) => {
            e.value = text;
            e.dispatchEvent(new Event('input'));
        }, text1001);
        await page.focus('#abField');
        await page.keyboard.press('Enter');
        check(await shown('pairRefused') === texts.text, 'a field text too long: the words are shown');
        await page.waitForFunction((text) => document.getElementById('announce').textContent === text, { timeout: 3000 }, texts.text)
            .catch(() => {});
        check((await page.$eval('#announce', (e) => e.textContent)) === texts.text, 'a field text too long: the page says the words');
        check((await page.$eval('#abField', (e) => e.value)) === '65', 'a field text too long: the field shows the spacing kept');
        await page.$eval('#abField', (e) => { e.value = '17'; e.dispatchEvent(new Event('input')); });
        await page.keyboard.press('Enter');
        check(await shown('pairRefused') === null && (await page.evaluate(() => window.sawPage.state.ab)) === 17,
            'a field text that fits is taken, and the words go');
        // The stage's width too long: its words stand where the answer would.
        await page.$eval('#stageWidth', (e, text) => { e.value = text; e.dispatchEvent(new Event('input')); }, text1001);
        check((await page.$eval('#stageAngle', (e) => e.textContent)) === texts.text, 'a stage width too long: the words stand in its answer');
        await page.$eval('#stageWidth', (e) => { e.value = '16'; e.dispatchEvent(new Event('input')); });
        check((await page.$$eval('#nearest li', (l) => l.length)) > 0, 'a stage width that fits: pairs are offered again');
        // A row the module refuses is not played, and its words are shown; the default row then plays.
        await page.evaluate(() => {
            const m = window.sawPage.model;
            const render = m.render;
            m.render = (...args) => render.call(m, ...args.slice(0, 4), new Array(1001).fill(0));
            window.restore = () => { m.render = render; };
        });
        await page.tap('#listenSpeakers');
        check(await shown('listenRefused') === texts.row, `a row too long: says ${await shown('listenRefused')}`);
        check((await page.evaluate(() => window.handed)) === 0, 'a row too long: nothing is handed to Web Audio');
        await page.evaluate(() => window.restore());
        await page.tap('#listenSpeakers');
        check(await shown('listenRefused') === null && (await page.evaluate(() => window.handed)) === 2,
            'then the default row plays, and the words go');
        await page.tap('#listenStop');
        await page.close();
    }
} finally {
    await browser.close();
    await server.stop();
    rmSync(profile, { recursive: true, force: true });
}
finish();
