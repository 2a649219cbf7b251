// Two pairs side by side on the page, in Chromium (headless, on a phone): a link with a kept pair shows
// both pairs' angles as sra-table gives them, draws the kept pair's edges at its half angles (read back
// from the drawn lines) and its curve at sra-table's points; the link survives a reload; "A ⇄ B" swaps
// the pairs, "Als Vergleich merken" and "Vergleich beenden" start and end a comparison, from the
// keyboard, each told once (B first); axe stays clean; the same in English. While the row plays, a
// swap hands Web Audio the other pair's native render from the moment of the row that sounds, with
// short crossfade ramps, and "Welche Quelle klingt?" names the side and angle of the sounding source.
// Last, the README's phone picture of a comparison (ORTF against AB 40 cm) is written to SCREENSHOT_DIR.
//
//   node compare.mjs SITE_DIR SRA_TABLE WEB_REFERENCE SCREENSHOT_DIR
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { check, checking, CHECKSUM, checksum, finish, seriousViolations } from './checks.mjs';
import { CHROMIUM, CHROMIUM_ARGS, serve } from './serve.mjs';

const [siteDir, sraTable, reference, shotDir] = process.argv.slice(2);
mkdirSync(shotDir, { recursive: true });

// sra-table's angles of one pair: { a75 (-1 for never), a100 }.
function table(ab, alpha, p) {
    const line = execFileSync(sraTable, ['--micab', `${ab}`, '--micalpha', `${alpha}`, '--pattern', `${p}`], { encoding: 'utf8' })
        .trim().split('\n')[1].split(',');
    return { a75: line[3] === '' ? -1 : Number(line[3]), a100: Number(line[4]) };
}
// sra-table's localisation curve of one pair: where the phantom source appears, per source angle 0..90.
function phantom(ab, alpha, p) {
    const lines = execFileSync(sraTable, ['--curve', '--micab', `${ab}`, '--micalpha', `${alpha}`, '--pattern', `${p}`], { encoding: 'utf8' })
        .trim().split('\n');
    const column = lines[0].split(',').indexOf('phantom_deg');
    return lines.slice(1).map((l) => Number(l.split(',')[column]));
}
// What planning says around a pair's numbers (web_reference words), German.
function words(ab, alpha, p) {
    const f = execFileSync(reference, ['words'], { input: `${ab},${alpha},${p}\n`, encoding: 'utf8' }).replace(/\n$/, '').split('\t');
    return { shown100: f[2], shown75: f[3], preset: Number(f[5]), half75: Number(f[6]), half100: Number(f[7]), spoken: f[8] };
}
const PATTERNS = ['Kugel', 'breite Niere', 'Niere', 'Hyperniere', 'Acht'];
const PRESETS = ['ab 35 cm', 'ab 65 cm', 'XY 110°', 'Blumlein', 'ORTF', 'NOS'];
const nameOf = (ab, alpha, p) => {
    const preset = words(ab, alpha, p).preset;
    return preset >= 0 ? PRESETS[preset] : `${PATTERNS[p]} ${ab} cm ${alpha}°`;
};
const comparedLine = (ab, alpha, p) => `A: ${nameOf(ab, alpha, p)} ${words(ab, alpha, p).shown100} / ${words(ab, alpha, p).shown75}`;
const spokenBoth = ([bAb, bAlpha, bP], [aAb, aAlpha, aP]) =>
    `B: ${words(bAb, bAlpha, bP).spoken}. A: ${nameOf(aAb, aAlpha, aP)}, ${words(aAb, aAlpha, aP).spoken}.`;

// The drawing's apex, in the picture's coordinates, from which every edge leaves.
const APEX = [273, 360];

// What the page shows of both pairs, read from what is drawn and written.
async function shown(page) {
    return page.evaluate(() => {
        const $ = (id) => document.getElementById(id);
        const visible = (e) => getComputedStyle(e).visibility !== 'hidden' && getComputedStyle(e).display !== 'none';
        const line = (selector) => {
            const e = document.querySelector(selector);
            if (!e) return { points: null, visible: false, dashed: null, width: 0 };
            return { points: e.getAttribute('points'), visible: visible(e), dashed: e.getAttribute('stroke-dasharray'), width: Number(e.getAttribute('stroke-width')) };
        };
        const scene = [...document.querySelectorAll('#scene *')];
        return {
            ab: $('abField').value, winkel: $('winkelField').value,
            pattern: [...document.querySelectorAll('#patterns button')].findIndex((b) => b.getAttribute('aria-pressed') === 'true'),
            angle100: $('angle100').textContent, angle75: $('angle75').textContent,
            kept: $('keptAngles').textContent,
            hash: location.hash,
            keptFull: line('#scene .kept-full'), keptPart: line('#scene .kept-part'),
            full: line('#scene .angle-full'), part: line('#scene .angle-part'),
            // The kept lines are painted before (under) every line of the pair set now.
            keptBehind: ['.kept-full', '.kept-part', '.kept-label'].every((kept) => document.querySelector(`#scene ${kept}`) &&
                scene.indexOf(document.querySelector(`#scene ${kept}`)) < scene.indexOf(document.querySelector('#scene .angle-part'))),
            keptLabels: [...document.querySelectorAll('#scene .kept-label')].filter(visible).map((t) => t.textContent),
            sceneTexts: document.querySelectorAll('#scene text').length,
            keptCurve: document.querySelector('#curve .line.kept')?.getAttribute('d') ?? null,
            keptCurveDashed: document.querySelector('#curve .line.kept') ? getComputedStyle(document.querySelector('#curve .line.kept')).strokeDasharray : '',
            swap: !$('compareSwap').disabled, end: !$('compareEnd').disabled,
        };
    });
}

// The half angle a drawn edge pair stands for: both ends at the same angle from the vertical through
// the apex, mirrored.
function halfAngles(points) {
    const [left, apex, right] = points.split(' ').map((p) => p.split(',').map(Number));
    const half = ([x, y]) => Math.atan2(Math.abs(x - APEX[0]), APEX[1] - y);
    return { left: half(left), right: half(right), apexOk: apex[0] === APEX[0] && apex[1] === APEX[1], mirrored: left[0] < APEX[0] && right[0] > APEX[0] };
}

// The pair set now (B) and the kept one (A) as the page shows them, against sra-table and planning.
async function expectBoth(page, what, [bAb, bAlpha, bP], [aAb, aAlpha, aP]) {
    const s = await shown(page);
    check(s.ab === `${bAb}` && s.winkel === `${bAlpha}` && s.pattern === bP, `${what}: B's controls show ${s.ab}, ${s.winkel}, ${s.pattern}; expected ${bAb}, ${bAlpha}, ${bP}`);
    const b = table(bAb, bAlpha, bP);
    const wb = words(bAb, bAlpha, bP);
    check(s.angle100 === wb.shown100 && s.angle100.includes(`${Math.min(b.a100, 180)}`) && s.angle75 === wb.shown75 &&
        (b.a75 < 0 || s.angle75.includes(`${b.a75}`)), `${what}: B's angles '${s.angle100}' / '${s.angle75}', sra-table ${b.a100} / ${b.a75}`);
    const a = table(aAb, aAlpha, aP);
    const wa = words(aAb, aAlpha, aP);
    const numbers = s.kept.match(/ (\S+°|≥ 180°|nicht erreicht) \/ (.+)$/);
    check(s.kept === comparedLine(aAb, aAlpha, aP) && numbers !== null && numbers[1].includes(`${Math.min(a.a100, 180)}`) &&
        (a.a75 < 0 ? numbers[2] === wa.shown75 : numbers[2] === `${a.a75}°`),
    `${what}: A's line '${s.kept}', sra-table ${a.a100} / ${a.a75}, expected '${comparedLine(aAb, aAlpha, aP)}'`);
    // The drawn edges: B's solid, A's thinner and dashed at A's own half angles.
    for (const [line, half, whose] of [[s.keptFull, wa.half100, 'A 100 %'], [s.full, wb.half100, 'B 100 %'],
        ...(a.a75 >= 0 ? [[s.keptPart, wa.half75, 'A 75 %']] : []), ...(b.a75 >= 0 ? [[s.part, wb.half75, 'B 75 %']] : [])]) {
        const drawn = halfAngles(line.points);
        check(line.visible && drawn.apexOk && drawn.mirrored && Math.abs(drawn.left - half) < 1e-4 && Math.abs(drawn.right - half) < 1e-4,
            `${what}: ${whose} edges drawn at ${drawn.left.toFixed(5)} / ${drawn.right.toFixed(5)} rad, planning's half angle ${half}`);
    }
    check(a.a75 >= 0 || !s.keptPart.visible, `${what}: A's 75 % edges hidden where A never reaches 75 %`);
    check(s.keptFull.dashed && !s.full.dashed && s.keptFull.width < s.full.width && s.keptBehind,
        `${what}: A's edges thinner (${s.keptFull.width} < ${s.full.width}), dashed ('${s.keptFull.dashed}') and behind B's`);
    check(s.keptLabels.length === (a.a75 >= 0 ? 2 : 1) && s.keptLabels.every((t) => t.startsWith('A: ')) &&
        s.keptLabels[0].includes(wa.shown100.replace(/^≥ /, '')),
    `${what}: A's edges labelled as A: ${JSON.stringify(s.keptLabels)}`);
    // A's curve, dashed, at sra-table's points (the plot: 0..90° across 44..326, 0..30° up 192..30).
    const points = (s.keptCurve ?? '').split(/[ML]/).filter(Boolean).map((p) => p.split(' ').map(Number));
    const wanted = phantom(aAb, aAlpha, aP);
    const off = points.length === wanted.length ? points.filter(([x, y], i) =>
        Math.abs(x - (44 + (282 * i) / 90)) > 0.01 || Math.abs(y - (192 - (162 * wanted[i]) / 30)) > 0.01).length : -1;
    check(off === 0 && s.keptCurveDashed !== 'none', `${what}: A's curve dashed ('${s.keptCurveDashed}') at sra-table's points (${off} of ${points.length} off)`);
    check(s.swap && s.end, `${what}: "A ⇄ B" and "Vergleich beenden" can be used`);
    const hash = `#ab=${bAb}&winkel=${bAlpha}&char=${bP}&ab2=${aAb}&winkel2=${aAlpha}&char2=${aP}&lang=de`;
    try {
        await page.waitForFunction((h) => location.hash === h, { timeout: 3000 }, hash);
        check(true);
    } catch {
        check(false, `${what}: address ${await page.evaluate(() => location.hash)}, expected ${hash}`);
    }
}

async function open(page, url) {
    await page.goto(url);
    await page.waitForSelector('html[data-ready]', { timeout: 15000 });
}

// The texts the live region took since the last call, after the page has rested.
async function saidSince(page) {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    return page.evaluate(() => window.said.splice(0));
}

const WATCH = `(() => {
    window.said = [];
    document.addEventListener('DOMContentLoaded', () => {
        const region = document.getElementById('announce');
        new MutationObserver(() => {
            if (region.textContent) window.said.push(region.textContent);
        }).observe(region, { subtree: true, childList: true, characterData: true });
    });
})()`;

// Every start of a buffer handed to Web Audio (its time, offset and a checksum of its samples) and
// every gain ramp (from the value set before it to its end).
const AUDIO = `(() => {
    window.starts = [];
    window.ramps = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (when = 0, offset = 0, ...rest) {
        const b = this.buffer;
        window.starts.push({ when, offset, now: this.context.currentTime, rate: b.sampleRate, sum: (${CHECKSUM})(b.getChannelData(0), b.getChannelData(1)) });
        return start.call(this, when, offset, ...rest);
    };
    const setAt = new WeakMap();
    const set = AudioParam.prototype.setValueAtTime;
    AudioParam.prototype.setValueAtTime = function (value, time) {
        setAt.set(this, [value, time]);
        return set.call(this, value, time);
    };
    const ramp = AudioParam.prototype.linearRampToValueAtTime;
    AudioParam.prototype.linearRampToValueAtTime = function (value, end) {
        const [from, begin] = setAt.get(this) ?? [this.value, this.context?.currentTime ?? 0];
        window.ramps.push({ from, to: value, begin, end });
        return ramp.call(this, value, end);
    };
})()`;

const ORTF = [17, 110, 2];
const AB40 = [40, 0, 0];
const profile = mkdtempSync(join(tmpdir(), 'saw-chromium-'));
const browser = await puppeteer.launch({ executablePath: CHROMIUM, args: [...CHROMIUM_ARGS, '--autoplay-policy=user-gesture-required'], userDataDir: profile });
const server = await serve(siteDir);
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    page.on('pageerror', (error) => check(false, `page error: ${error.message}`));
    await page.evaluateOnNewDocument(WATCH);
    await page.evaluateOnNewDocument(AUDIO);

    // 1. Links with a kept pair, read as the other values are: clamped, text without a number as 0,
    // what is missing at its default.
    checking('links');
    for (const [link, b, a] of [
        ['ab=17&winkel=110&char=2&ab2=40&winkel2=0&char2=0', ORTF, AB40],
        ['ab=0&winkel=90&char=4&ab2=65&winkel2=0&char2=0', [0, 90, 4], [65, 0, 0]],
        ['ab=30&winkel=90&char=3&ab2=999&winkel2=abc&char2=9', [30, 90, 3], [300, 0, 4]],
        ['ab=30&winkel=90&char=2&winkel2=130', [30, 90, 2], [65, 130, 2]],
    ]) {
        await open(page, `${server.url}#${link}&lang=de`);
        await expectBoth(page, link, b, a);
    }
    // The last one survives a reload, both pairs as they were.
    await page.reload();
    await page.waitForSelector('html[data-ready]', { timeout: 15000 });
    await expectBoth(page, 'reloaded', [30, 90, 2], [65, 130, 2]);

    // 2. The commands from the keyboard, each told once, B first.
    checking('commands');
    await open(page, `${server.url}#ab=17&winkel=110&char=2&lang=de`);
    const plain = await shown(page);
    check(plain.kept === '' && !plain.keptFull.visible && plain.sceneTexts === 2 && !plain.keptPart.visible && plain.keptLabels.length === 0 &&
        !plain.keptCurve && !plain.swap && !plain.end && plain.hash === '#ab=17&winkel=110&char=2&lang=de',
    `without a comparison nothing of A is shown and only "Als Vergleich merken" can be used: ${JSON.stringify(plain)}`);
    check((await page.$$eval('.compare button', (b) => b.map((e) => e.textContent))).join('|') === 'Als Vergleich merken|A ⇄ B|Vergleich beenden',
        'the commands in German');
    await saidSince(page);
    await page.focus('#compareKeep');
    await page.keyboard.press('Enter');
    await expectBoth(page, 'kept', ORTF, ORTF);
    check(JSON.stringify(await saidSince(page)) === JSON.stringify([spokenBoth(ORTF, ORTF)]), 'Keep is told once, B first');
    // B goes on with the controls: a burst of key steps is one announcement, of both pairs.
    await page.focus('#abRange');
    for (let i = 0; i < 23; ++i) await page.keyboard.press('ArrowRight');
    await expectBoth(page, 'B moved', [40, 110, 2], ORTF);
    check(JSON.stringify(await saidSince(page)) === JSON.stringify([spokenBoth([40, 110, 2], ORTF)]), 'a burst of steps with a comparison is told once, B first');
    // Tab reaches the swap, Space takes it.
    await page.focus('#compareKeep');
    await page.keyboard.press('Tab');
    check(await page.evaluate(() => document.activeElement.id) === 'compareSwap', 'Tab goes from "Als Vergleich merken" to "A ⇄ B"');
    await page.keyboard.press('Space');
    await expectBoth(page, 'swapped', ORTF, [40, 110, 2]);
    check(JSON.stringify(await saidSince(page)) === JSON.stringify([spokenBoth(ORTF, [40, 110, 2])]), 'a swap is told once, B first');
    await page.keyboard.press('Enter');
    await expectBoth(page, 'swapped back', [40, 110, 2], ORTF);
    await saidSince(page);
    const violations = await seriousViolations(page);
    check(violations.length === 0, `axe with a comparison: ${violations.join('; ')}`);
    await page.focus('#compareEnd');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => location.hash === '#ab=40&winkel=110&char=2&lang=de', { timeout: 3000 }).catch(() => {});
    const ended = await shown(page);
    check(ended.hash === '#ab=40&winkel=110&char=2&lang=de' && ended.kept === '' && !ended.keptFull.visible && !ended.keptCurve && !ended.swap,
        `"Vergleich beenden" leaves the comparison: ${ended.hash}, '${ended.kept}'`);
    check(await page.evaluate(() => document.activeElement.id) === 'compareKeep', 'after the end the focus is on "Als Vergleich merken"');
    check(JSON.stringify(await saidSince(page)) === JSON.stringify([words(40, 110, 2).spoken]), 'the end is told once, B alone');

    // 3. English.
    checking('English');
    await open(page, `${server.url}#ab=17&winkel=110&char=2&ab2=40&winkel2=0&char2=0&lang=en`);
    const english = await shown(page);
    check((await page.$$eval('.compare button', (b) => b.map((e) => e.textContent))).join('|') === 'Keep for comparison|A ⇄ B|End comparison',
        'the commands in English');
    const a = table(...AB40);
    check(english.kept === `A: Omni 40 cm 0° ≥ 180° / ${a.a75}°` && english.keptLabels.every((t) => t.startsWith('A: ')),
        `A's line in English: '${english.kept}' (sra-table ${a.a100} / ${a.a75})`);
    await saidSince(page);
    await page.focus('#compareSwap');
    await page.keyboard.press('Enter');
    const b = table(...ORTF);
    check(JSON.stringify(await saidSince(page)) === JSON.stringify([`B: 100 %: at least 180 degrees, 75 %: ${a.a75} degrees. A: ORTF, 100 %: ${b.a100} degrees, 75 %: ${b.a75} degrees.`]),
        `a swap told once in English, B first: ${JSON.stringify(await page.$eval('#announce', (e) => e.textContent))}`);
    const englishViolations = await seriousViolations(page);
    check(englishViolations.length === 0, `axe in English with a comparison: ${englishViolations.join('; ')}`);

    // 4. Listening: a swap while the row plays.
    checking('listening');
    const native = (ab, alpha, p, rate) => {
        const bytes = execFileSync(reference, ['listen', `${ab}`, `${alpha}`, `${p}`, 'loudspeakers', `${rate}`], { maxBuffer: 1 << 26 });
        const f = new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
        const left = new Float32Array(f.length / 2);
        const right = new Float32Array(f.length / 2);
        for (let n = 0; n < left.length; ++n) {
            left[n] = f[2 * n];
            right[n] = f[2 * n + 1];
        }
        return checksum(left, right);
    };
    await open(page, `${server.url}#ab=17&winkel=110&char=2&ab2=40&winkel2=0&char2=0&lang=de`);
    await page.evaluate(() => { window.starts = []; window.ramps = []; window.said = []; });
    await page.tap('#listenSpeakers');
    await page.waitForFunction(() => window.sawPage.sounding === -75, { timeout: 5000 }).catch(() => {});
    // Asks which source sounds; asked again where the row went on to the next source meanwhile, so
    // that the answer belongs to one source.
    const asked = async () => {
        for (let attempt = 0; ; ++attempt) {
            await page.evaluate(() => { window.said = []; });
            const before = await page.evaluate(() => window.sawPage.sounding);
            await page.tap('#listenWhich');
            await page.waitForFunction(() => window.said.length > 0, { timeout: 3000 }).catch(() => {});
            const [after, said] = await page.evaluate(() => [window.sawPage.sounding, window.said.join(' | ')]);
            if (after === before || attempt === 3) return [before, said];
        }
    };
    const [leftB, saidB] = await asked();
    check(leftB < 0 && saidB === `B: Quelle bei ${-leftB}° links.`, `B sounding at ${leftB}°: '${saidB}'`);
    const [first] = await page.evaluate(() => window.starts);
    const rate = first?.rate ?? 48000;
    check(first !== undefined && first.offset === 0 && first.sum === native(...ORTF, rate), `the row starts with B's (ORTF's) native render from 0: ${JSON.stringify(first)}`);
    // The source heard when the swap is asked for: the row's stretch the other pair has to start in.
    const before = await page.evaluate(() => window.sawPage.sounding);
    await page.tap('#compareSwap');
    await page.waitForFunction(() => window.starts.length >= 2, { timeout: 3000 }).catch(() => {});
    const { starts, ramps } = await page.evaluate(() => ({ starts: window.starts, ramps: window.ramps }));
    const next = starts[1];
    const segment = 0.65;
    check(starts.length === 2 && next.sum === native(...AB40, rate), `the swap hands Web Audio A's (AB 40 cm's) native render: ${starts.length} starts`);
    const stretch = next ? Math.floor(next.offset / segment) : -1;
    const wantedStretch = (before + 90) / 15;
    check(next !== undefined && Math.abs(next.offset - (next.now - first.when)) < segment && next.offset > segment &&
        (stretch === wantedStretch || stretch === wantedStretch + 1),
    `the other pair starts at the moment of the row: offset ${next?.offset} s (stretch ${stretch}), the swap asked for while ` +
        `stretch ${wantedStretch} (${before}°) sounded, ${(next?.now - first.when)} s into the row`);
    const fadeOut = ramps.find((r) => r.from === 1 && r.to === 0);
    const fadeIn = ramps.find((r) => r.from === 0 && r.to === 1);
    check(fadeOut && fadeIn && fadeOut.begin === next.when && fadeIn.begin === next.when && fadeOut.end - fadeOut.begin <= 0.02 &&
        fadeIn.end - fadeIn.begin <= 0.02 && fadeOut.end - fadeOut.begin > 0 && fadeIn.end === fadeOut.end,
    `a crossfade of at most 20 ms at the switch: ${JSON.stringify(ramps)}`);
    // The row goes on where it was: the source heard is the one of the swap's stretch or a later one,
    // and asked, the page names it with its side.
    const [after, saidA] = await asked();
    check(after !== null && after >= before && saidA === `B: Quelle bei ${Math.abs(after)}°${after < 0 ? ' links' : after > 0 ? ' rechts' : ''}.`,
        `the former A sounding at ${after}° after the swap (${before}° before): '${saidA}'`);
    await page.waitForFunction(() => window.sawPage.sounding > 0, { timeout: 8000 }).catch(() => {});
    const [right, saidRight] = await asked();
    check(right > 0 && saidRight === `B: Quelle bei ${right}° rechts.`, `a source on the right at ${right}°: '${saidRight}'`);
    check((await page.evaluate(() => window.starts.length)) === 2, 'the row is not started again after the swap');
    await page.tap('#listenStop');

    // 5. The README's picture: ORTF against AB 40 cm on a phone.
    checking('picture');
    const picture = await browser.newPage();
    await picture.setViewport({ width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await open(picture, `${server.url}#ab=17&winkel=110&char=2&ab2=40&winkel2=0&char2=0&lang=de`);
    await picture.evaluate(() => document.fonts.ready);
    await picture.screenshot({ path: join(shotDir, 'phone-compare.png') });
    await picture.close();
} finally {
    await browser.close();
    await server.stop();
    rmSync(profile, { recursive: true, force: true });
}
finish(`; picture in ${join(shotDir, 'phone-compare.png')}`);
