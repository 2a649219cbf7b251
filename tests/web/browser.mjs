// The page in a real browser (Debian's Chromium, headless), on a phone (360 x 740, pixel ratio 3,
// touch) and on a desktop (1280 x 800): every control, the presets, a link with a pair, the stage
// question, the announcements, and the page opened again with its server stopped. The angles shown
// are held to sra-table's table of every configuration, the words around them and what the scene
// draws to the native planning library (web_reference). Also: one announcement per change, axe-core
// at both sizes, 200 % text on the phone, controls that stay put, contrast, the dark scheme, links
// with a pattern out of range, the history, Tab's order.
//
//   node browser.mjs SITE_DIR SRA_TABLE WEB_REFERENCE SCREENSHOT_DIR
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { check, checking, finish, seriousViolations } from './checks.mjs';
import { CHROMIUM, CHROMIUM_ARGS, serve } from './serve.mjs';

const [siteDir, sraTable, reference, shotDir] = process.argv.slice(2);
mkdirSync(shotDir, { recursive: true });

const grid = new Map();
for (const line of execFileSync(sraTable, { maxBuffer: 1 << 26, encoding: 'utf8' }).trim().split('\n').slice(1)) {
    const [ab, alpha, p, a75, a100] = line.split(',');
    grid.set(`${ab},${alpha},${p}`, { a75: a75 === '' ? -1 : Number(a75), a100: Number(a100) });
}
const nearestRows = execFileSync(reference, ['nearest'], { encoding: 'utf8' }).trim().split('\n').map((l) => l.split(',').map(Number));


// What planning says around a pair's numbers (web_reference words).
const wordsKnown = new Map();
function words(ab, alpha, p) {
    const key = `${ab},${alpha},${p}`;
    if (!wordsKnown.has(key)) {
        const f = execFileSync(reference, ['words'], { input: `${key}\n`, encoding: 'utf8' }).replace(/\n$/, '').split('\t');
        wordsKnown.set(key, { label100: f[0], label75: f[1], shown100: f[2], shown75: f[3], spokenNamed: f[4],
            preset: Number(f[5]), half75: Number(f[6]), half100: Number(f[7]), spoken: f[8] });
    }
    return wordsKnown.get(key);
}
// The stage question's offer from planning (web_reference offer): { wanted, distance, rows }.
function offer(width, distance, p) {
    const lines = execFileSync(reference, ['offer'], { input: `${width},${distance},${p}\n`, encoding: 'utf8' }).trim().split('\n');
    const [wanted, away] = lines[0].split(',').map(Number);
    return { wanted, distance: away, rows: lines.slice(1).map((l) => l.split(',').map(Number)) };
}

// The stage's rows from planning (web_reference rows): { wanted, rows: [[spacing, axis, pattern, angle75,
// angle100, preset, first axis, last axis, any], ...] }, one row per distinct answer.
function stageRows(width, distance, p) {
    const lines = execFileSync(reference, ['rows'], { input: `${width},${distance},${p}\n`, encoding: 'utf8' }).trim().split('\n');
    return { wanted: Number(lines[0].split(',')[0]), rows: lines.slice(1).map((l) => l.split(',').map(Number)) };
}
// The stage chart's lines from planning (web_reference isoline): [[{ x, y }, ...], ...].
function isoline(p, level) {
    const lines = [];
    for (const l of execFileSync(reference, ['isoline'], { input: `${p},${level}\n`, encoding: 'utf8' }).trim().split('\n').slice(1)) {
        if (l === 'line') lines.push([]);
        else lines[lines.length - 1].push({ x: Number(l.split(',')[0]), y: Number(l.split(',')[1]) });
    }
    return lines;
}

const PATTERNS = ['Kugel', 'breite Niere', 'Niere', 'Hyperniere', 'Acht'];
const PRESETS = [
    ['ab 35 cm', 35, 0, 0], ['ab 65 cm', 65, 0, 0], ['XY 110°', 0, 110, 2],
    ['Blumlein', 0, 90, 4], ['ORTF', 17, 110, 2], ['NOS', 30, 90, 2],
];


const spoken = (ab, alpha, p) => words(ab, alpha, p).spoken;

async function shown(page) {
    return page.evaluate(() => {
        const $ = (id) => document.getElementById(id);
        return {
            ab: $('abField').value,
            abRange: $('abRange').value,
            winkel: $('winkelField').value,
            winkelRange: $('winkelRange').value,
            pattern: [...document.querySelectorAll('#patterns button')].findIndex((b) => b.getAttribute('aria-pressed') === 'true'),
            angle100: $('angle100').textContent,
            angle75: $('angle75').textContent,
            hash: location.hash,
            preset: $('presetName').textContent,
            chosenPreset: [...document.querySelectorAll('#presets button')].findIndex((b) => b.getAttribute('aria-pressed') === 'true'),
        };
    });
}

// What the page shows is the pair (ab, alpha, p) and that pair's angles from the table.
async function expectPair(page, what, ab, alpha, p) {
    const s = await shown(page);
    check(s.ab === `${ab}` && s.abRange === `${ab}`, `${what}: spacing field '${s.ab}', slider ${s.abRange}, expected ${ab}`);
    check(s.winkel === `${alpha}` && s.winkelRange === `${alpha}`, `${what}: angle field '${s.winkel}', slider ${s.winkelRange}, expected ${alpha}`);
    check(s.pattern === p, `${what}: pattern ${s.pattern}, expected ${p}`);
    const { a75, a100 } = grid.get(`${ab},${alpha},${p}`);
    const w = words(ab, alpha, p);
    check(s.angle100 === w.shown100 && s.angle100.includes(`${Math.min(a100, 180)}`), `${what}: full angle '${s.angle100}', table ${a100}`);
    check(s.angle75 === w.shown75 && (a75 < 0 || s.angle75.includes(`${Math.min(a75, 180)}`)), `${what}: 75 % angle '${s.angle75}', table ${a75}`);
    // The preset the pair is, whichever way it came, is shown as chosen.
    const caption = w.preset >= 0 ? PRESETS[w.preset][0] : '';
    check(s.preset === caption && s.chosenPreset === w.preset, `${what}: preset shown '${s.preset}' (button ${s.chosenPreset}), planning says ${w.preset}`);
    // The address follows once the changes rest, with the page's language, German here.
    const hash = `#ab=${ab}&winkel=${alpha}&char=${p}&lang=de`;
    try {
        await page.waitForFunction((h) => location.hash === h, { timeout: 3000 }, hash);
        check(true);
    } catch {
        check(false, `${what}: address ${await page.evaluate(() => location.hash)}, expected ${hash}`);
    }
}

async function expectSaid(page, what, text) {
    try {
        await page.waitForFunction((t) => document.getElementById('announce').textContent === t, { timeout: 3000 }, text);
        check(true);
    } catch {
        const said = await page.$eval('#announce', (e) => e.textContent);
        check(false, `${what}: announced '${said}', expected '${text}'`);
    }
}

async function typeInto(page, id, text, confirm) {
    await page.click(`#${id}`, { count: 3 });
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(text);
    await page.keyboard.press(confirm);
}

async function open(page, url) {
    await page.goto(url);
    await page.waitForSelector('html[data-ready]', { timeout: 15000 });
}

async function controls(page, view) {
    checking(`${view.name}: controls`);
    await expectPair(page, 'start', 65, 0, 2);
    // The drawing lies exactly over the picture, in the picture's coordinates.
    const cover = await page.evaluate(() => {
        const box = (e) => { const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height].map(Math.round).join(','); };
        return [box(document.getElementById('scene')), box(document.getElementById('orchestra')), document.getElementById('scene').getAttribute('viewBox'), devicePixelRatio];
    });
    check(cover[0] === cover[1] && cover[2] === '0 0 546 442' && cover[3] === view.ratio, `scene at ${cover[0]} (${cover[2]}), picture at ${cover[1]}`);
    const picture = await page.$eval('#orchestra', (img) => [img.complete && img.naturalWidth, img.currentSrc]);
    // naturalWidth is in CSS pixels: 546 for either picture once loaded.
    const wanted = [view.ratio >= 2 ? 'orchester-2x.webp' : 'orchester.webp', 546];
    check(new URL(picture[1]).pathname.endsWith(wanted[0]) && picture[0] === wanted[1], `orchestra ${picture} at pixel ratio ${view.ratio}`);

    // The spacing slider from the keyboard.
    await page.focus('#abRange');
    await page.keyboard.press('End');
    await expectPair(page, 'spacing End', 300, 0, 2);
    await expectSaid(page, 'spacing End', spoken(300, 0, 2));
    for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowLeft');
    // The curve shows the pair: in sight (beside the pair on a desktop) at once after a step, out of
    // sight (below it on a phone) once the steps rest. Its line as the page draws it for a link to
    // the same pair is the reference.
    const curveLine = () => page.$eval('#curve path.line', (e) => e.getAttribute('d'));
    const [inSight, afterStep] = await page.evaluate(() => {
        const box = document.querySelector('.curve').getBoundingClientRect();
        return [box.top < innerHeight && box.bottom > 0, document.querySelector('#curve path.line').getAttribute('d')];
    });
    await expectPair(page, 'spacing 3 steps down', 297, 0, 2);
    await new Promise((resolve) => setTimeout(resolve, 400));
    const rested = await curveLine();
    for (const hash of ['#ab=0&winkel=0&char=2', '#ab=297&winkel=0&char=2']) {
        await page.evaluate((h) => { location.hash = h; }, hash);
        await page.waitForFunction((h) => document.getElementById('abField').value === new URLSearchParams(h.slice(1)).get('ab'), {}, hash);
    }
    const linked = await curveLine();
    check(inSight === !view.touch, `${view.name}: the curve ${inSight ? 'in' : 'out of'} sight while the spacing is set`);
    if (inSight) check(afterStep === linked, `${view.name}: the curve in sight follows each step`);
    check(rested === linked, `${view.name}: the curve shows the pair once the steps rest`);
    await page.keyboard.press('Home');
    await expectPair(page, 'spacing Home', 0, 0, 2);
    await expectSaid(page, 'spacing Home', spoken(0, 0, 2));

    // The angle slider from the keyboard.
    await page.focus('#winkelRange');
    await page.keyboard.press('End');
    await expectPair(page, 'angle End', 0, 180, 2);
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await expectPair(page, 'angle 2 steps down', 0, 178, 2);

    // A tap or click on a slider's track, where a finger or mouse would put it.
    const track = await page.$eval('#abRange', (r) => { const b = r.getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; });
    const x = track[0] + track[2] * 0.3;
    const y = track[1] + track[3] / 2;
    if (view.touch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
    const tapped = Number(await page.$eval('#abRange', (r) => r.value));
    check(tapped > 60 && tapped < 120, `slider tapped at 30 % gives ${tapped}`);
    await expectPair(page, 'spacing tapped', tapped, 178, 2);

    // Typed values: taken on Return or on leaving the field, read as the program reads them.
    await typeInto(page, 'abField', 'Abstand: 500 cm', 'Enter');
    await expectPair(page, 'spacing typed beyond 300', 300, 178, 2);
    await expectSaid(page, 'spacing typed', spoken(300, 178, 2));
    await typeInto(page, 'abField', 'abc', 'Tab');
    await expectPair(page, 'spacing without a number, then Tab', 0, 178, 2);
    await typeInto(page, 'abField', '65,5', 'Enter');
    await expectPair(page, 'spacing with a comma', 65, 178, 2);
    await typeInto(page, 'abField', '17.5', 'Enter');
    await expectPair(page, 'spacing with a fraction', 18, 178, 2);
    await typeInto(page, 'winkelField', 'Winkel: 200 °', 'Enter');
    await expectPair(page, 'angle typed beyond 180', 18, 180, 2);
    await typeInto(page, 'winkelField', '-20', 'Enter');
    await expectPair(page, 'angle typed negative', 18, 0, 2);
    await typeInto(page, 'winkelField', '110', 'Enter');
    await expectPair(page, 'angle typed', 18, 110, 2);

    // The five patterns.
    for (let p = 0; p < PATTERNS.length; ++p) {
        await page.click(`#patterns button:nth-child(${p + 1})`);
        await expectPair(page, `pattern ${PATTERNS[p]}`, 18, 110, p);
        await expectSaid(page, `pattern ${PATTERNS[p]}`, words(18, 110, p).spokenNamed);
    }
    // A pair typed or stepped onto a preset is that preset.
    await page.click('#presets button:nth-child(3)');
    await typeInto(page, 'abField', '17', 'Enter');
    await expectPair(page, 'ORTF typed', 17, 110, 2);
    await expectSaid(page, 'ORTF typed', `ORTF. ${spoken(17, 110, 2)}`);
    await typeInto(page, 'abField', '1', 'Enter');
    await page.focus('#abRange');
    await page.keyboard.press('ArrowLeft');
    await expectPair(page, 'XY stepped onto', 0, 110, 2);

    // The six presets, each by name, the name shown over the scene and said first.
    for (let i = 0; i < PRESETS.length; ++i) {
        const [caption, ab, alpha, p] = PRESETS[i];
        await page.click(`#presets button:nth-child(${i + 1})`);
        await expectPair(page, `preset ${caption}`, ab, alpha, p);
        const s = await shown(page);
        check(s.preset === caption, `preset ${caption}: name over the scene '${s.preset}'`);
        await expectSaid(page, `preset ${caption}`, `${caption}. ${spoken(ab, alpha, p)}`);
    }
    const ortf = await page.evaluate(() => {
        document.querySelector('#presets button:nth-child(5)').click();
        return [document.getElementById('angle100').textContent, document.getElementById('angle75').textContent];
    });
    check(ortf[0] === '94°' && ortf[1] === '68°', `ORTF shows ${ortf}`);
    await page.focus('#winkelRange');
    await page.keyboard.press('ArrowRight');
    check((await shown(page)).preset === '', 'a change after a preset clears its name');

    // ab 35 cm never reaches full localisation within 180 degrees.
    await page.click('#presets button:nth-child(1)');
    check((await shown(page)).angle100 === '≥ 180°', 'ab 35 cm shows ≥ 180°');
}

async function keyboardOnly(page, view) {
    checking(`${view.name}: keyboard`);
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    const reached = [];
    for (let i = 0; i < 80; ++i) {
        await page.keyboard.press('Tab');
        reached.push(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent.trim()));
    }
    const wanted = ['abField', 'abRange', 'winkelField', 'winkelRange', ...PATTERNS, ...PRESETS.map((p) => p[0]), 'stageWidth', 'stageDistance'];
    for (const w of wanted) check(reached.includes(w), `Tab reaches ${w} (reached: ${reached.join(' | ')})`);
    // In reading order: each field sits above its slider.
    const cycle = reached.slice(reached.indexOf(wanted[0]));
    const order = wanted.map((w) => cycle.indexOf(w));
    check(order.every((at, i) => i === 0 || at > order[i - 1]), `Tab's order ${reached.join(' | ')}`);
    // A preset and a pattern chosen from the keyboard.
    await page.focus('#presets button:nth-child(6)');
    await page.keyboard.press('Enter');
    await expectPair(page, 'NOS by Enter', 30, 90, 2);
    await page.focus('#patterns button:nth-child(4)');
    await page.keyboard.press('Space');
    await expectPair(page, 'Hyperniere by Space', 30, 90, 3);
    // Every control carries a name.
    const unnamed = await page.evaluate(() => [...document.querySelectorAll('input, button')]
        .filter((e) => !(e.labels && e.labels.length) && !e.getAttribute('aria-label') && !e.textContent.trim())
        .map((e) => e.id || e.outerHTML));
    check(unnamed.length === 0, `controls without a name: ${unnamed.join(', ')}`);
}

async function link(browserContext, url, view) {
    checking(`${view.name}: link`);
    const page = await newPage(browserContext, view);
    await open(page, `${url}#ab=17&winkel=110&char=2`);
    await expectPair(page, 'link to ORTF values', 17, 110, 2);
    // A pattern out of range or without a number: clamped, or the default, and written back.
    for (const [given, p] of [['7', 4], ['-1', 0], ['x', 2], ['', 2], [null, 2]]) {
        await open(page, `${url}#ab=17&winkel=110${given === null ? '' : `&char=${given}`}`);
        await expectPair(page, `link with char=${given}`, 17, 110, p);
    }
    // What the scene draws: the page's labels of the angles, and the half angles from planning, for
    // pairs where the 75 % angle is "at least", plain, or never reached.
    for (const [ab, alpha, p, labels] of [
        [0, 63, 2, ['SRA 100 % ≥ 180°', 'SRA 75 % ≥ 180°']],
        [17, 110, 2, ['SRA 100 % = 94°', 'SRA 75 % = 68°']],
        [0, 0, 4, ['SRA 100 % ≥ 180°']],
        [35, 0, 0, ['SRA 100 % ≥ 180°', 'SRA 75 % = 106°']],
    ]) {
        await open(page, `${url}#ab=${ab}&winkel=${alpha}&char=${p}`);
        await sceneDrawn(page, ab, alpha, p, labels);
    }
    await open(page, `${url}#ab=Abstand: 99 cm&winkel=999&char=4`);
    await expectPair(page, 'link with clamped values', 99, 180, 4);
    await open(page, `${url}#ab=xyz`);
    await expectPair(page, 'link without numbers', 0, 0, 2);
    await page.evaluate(() => { location.hash = '#ab=30&winkel=90&char=2'; });
    await page.waitForFunction(() => document.getElementById('winkelField').value === '90');
    await expectPair(page, 'address changed while open', 30, 90, 2);
    await page.close();
}

// What the scene shows: its labels, their plate and the angles' edges, read from its drawing.
async function sceneDrawn(page, ab, alpha, p, expected) {
    const drawn = await page.evaluate(() => {
        const scene = document.getElementById('scene');
        const visible = (e) => getComputedStyle(e).visibility === 'visible' && getComputedStyle(e).display !== 'none';
        const points = (e) => e.getAttribute('points').trim().split(/\s+/).map((pair) => pair.split(',').map(Number));
        return {
            labels: [...scene.querySelectorAll('text')].filter(visible).map((e) => ({ text: e.textContent, style: e.getAttribute('fill') })),
            plate: scene.querySelector('rect').getAttribute('fill'),
            edges: [...scene.querySelectorAll('polyline')].filter(visible).map(points),
        };
    });
    const w = words(ab, alpha, p);
    const labels = drawn.labels;
    check(JSON.stringify(labels.map((c) => c.text)) === JSON.stringify(expected) && expected.every((l, i) => l.endsWith([w.shown100, w.shown75][i])),
        `scene ${ab},${alpha},${p}: labels ${JSON.stringify(labels.map((c) => c.text))}, expected ${JSON.stringify(expected)} (planning: ${w.shown100}, ${w.shown75})`);
    // Each label on a plate it reads against at 4.5:1.
    for (const label of labels) check(contrast(label.style, drawn.plate) >= 4.5, `label '${label.text}' ${label.style} on ${drawn.plate}: ${contrast(label.style, drawn.plate)}`);
    // The angles: two edges from the apex at (273, 360); the half angle is the edge's turn from the
    // quarter turn the program draws from.
    const halves = drawn.edges.filter((e) => e.length === 3 && e[1][0] === 273 && e[1][1] === 360)
        .map((e) => 1.5708 - Math.atan2(360 - e[2][1], e[2][0] - 273));
    const nativeHalves = w.label75 ? [w.half75, w.half100] : [w.half100];
    check(halves.length === nativeHalves.length && halves.every((h, i) => Math.abs(h - nativeHalves[i]) < 1e-5),
        `scene ${ab},${alpha},${p}: half angles drawn ${halves}, search ${nativeHalves}`);
}

// The contrast of two CSS colours (#rrggbb or rgb()), as WCAG counts it.
function contrast(a, b) {
    const channels = (c) => (c.startsWith('#') ? c.slice(1).match(/../g).map((h) => parseInt(h, 16)) : c.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number));
    const lum = (c) => {
        const [r, g, b2] = channels(c).map((v) => v / 255).map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
        return 0.2126 * r + 0.7152 * g + 0.0722 * b2;
    };
    const [x, y] = [lum(a), lum(b)].sort((m, n) => n - m);
    return Number(((x + 0.05) / (y + 0.05)).toFixed(2));
}

async function stage(page, view) {
    checking(`${view.name}: stage`);
    await page.click('#patterns button:nth-child(3)');
    await typeInto(page, 'stageWidth', '12', 'Tab');
    await typeInto(page, 'stageDistance', '8', 'Tab');
    const text = await page.$eval('#stageAngle', (e) => e.textContent);
    check(text.includes('Aufnahmewinkel von 74°'), `stage 12 m at 8 m: '${text}'`);
    // The answers shown are the native library's nearest cardioid pairs for 74 degrees.
    const rows = nearestRows.filter((r) => r[0] === 74 && r[3] === 2);
    const best = Math.min(...rows.map((r) => Math.abs(r[5] - 74)));
    const expected = rows.filter((r) => Math.abs(r[5] - 74) === best).map((r) => `${r[1]} cm, ${r[2]}° → ${words(r[1], r[2], r[3]).shown100}`);
    const buttons = await page.$$eval('#nearest button', (list) => list.map((b) => b.textContent));
    check(buttons.length === expected.length && expected.every((e, i) => buttons[i].includes(e)),
        `nearest pairs shown ${JSON.stringify(buttons)}, expected ${JSON.stringify(expected)}`);
    await unbrokenAnswers(page, view.name);
    // One tap takes a pair.
    const third = rows.filter((r) => Math.abs(r[5] - 74) === best)[2];
    if (view.touch) {
        const button = await page.$('#nearest li:nth-child(3) button');
        await button.tap();
    } else {
        await page.click('#nearest li:nth-child(3) button');
    }
    await expectPair(page, 'nearest pair taken', third[1], third[2], 2);
    check(grid.get(`${third[1]},${third[2]},2`).a100 === 74, 'the pair taken gives the angle the stage needs');
    // The pair taken is shown as chosen there, and the angles are brought into view.
    const pressed = await page.$$eval('#nearest button', (list) => list.map((b) => b.getAttribute('aria-pressed')));
    check(pressed.filter((x) => x === 'true').length === 1 && pressed[2] === 'true', `stage answers pressed: ${pressed}`);
    try {
        await page.waitForFunction(() => {
            const r = document.querySelector('.angles').getBoundingClientRect();
            return r.top >= 0 && r.bottom <= innerHeight;
        }, { timeout: 3000 });
        check(true);
    } catch {
        check(false, 'the angles are not in view after a stage answer was taken');
    }
    // Another pattern while the answer is shown: the answer is that pattern's.
    await page.click('#patterns button:nth-child(5)');
    const eight = offer(12, 8, 4);
    const asAcht = await page.$$eval('#nearest button', (list) => list.map((b) => b.textContent));
    const sentence = await page.$eval('#stageAngle', (e) => e.textContent);
    check(sentence.includes('Acht') && asAcht.length === eight.rows.length &&
        eight.rows.every((r, i) => asAcht[i].includes(`${r[0]} cm, ${r[1]}° → ${words(r[0], r[1], r[2]).shown100}`)),
        `after choosing Acht the stage offers ${JSON.stringify(asAcht)} ('${sentence}'), planning ${JSON.stringify(eight.rows)}`);
    await page.click('#patterns button:nth-child(3)');
    // Lengths read as sra-table reads them: no exponent, and a huge stage needs the widest angle.
    await typeInto(page, 'stageWidth', '1e3', 'Tab');
    const exponent = await page.$eval('#stageAngle', (e) => e.textContent);
    check(exponent.includes('größer als 0') && (await page.$$('#nearest li')).length === 0, `stage width 1e3: '${exponent}'`);
    await typeInto(page, 'stageWidth', '1000000000', 'Tab');
    const huge = offer(1000000000, 8, 2);
    const hugeText = await page.$eval('#stageAngle', (e) => e.textContent);
    const hugeRows = await page.$$eval('#nearest button', (list) => list.length);
    // Cardioids at 0 cm up to 60° all give 180°: one row says so, the others stay.
    const hugeShown = stageRows(1000000000, 8, 2).rows;
    check(hugeText.includes('Aufnahmewinkel von 180°') && huge.wanted === 180 && hugeRows === hugeShown.length &&
        hugeShown.length < huge.rows.length,
        `stage 1000000000 m: '${hugeText}', ${hugeRows} rows; planning ${huge.wanted}, ${huge.rows.length} pairs in ${hugeShown.length} rows`);
    // A width without a number asks for one, and shows no pairs.
    await typeInto(page, 'stageWidth', 'breit', 'Tab');
    const asked = await page.$eval('#stageAngle', (e) => e.textContent);
    check(asked.includes('größer als 0') && (await page.$$('#nearest li')).length === 0, `stage without a width: '${asked}'`);
    await typeInto(page, 'stageWidth', '20,5', 'Tab');
    const wide = await page.$eval('#stageAngle', (e) => e.textContent);
    check(wide.includes('Aufnahmewinkel von 104°'), `stage 20,5 m at 8 m: '${wide}'`);
}

// The stage's answers: a line never breaks inside a number and its unit ("75 %: 52°", "100°", "42 cm").
async function unbrokenAnswers(page, what) {
    await page.$eval('#nearest', (list) => list.scrollIntoView());
    const broken = await page.$$eval('#nearest button', (list) => list.flatMap((button) => {
        const nodes = [];
        const walker = document.createTreeWalker(button, NodeFilter.SHOW_TEXT);
        for (let n = walker.nextNode(); n; n = walker.nextNode()) nodes.push(n);
        const text = nodes.map((n) => n.data).join('');
        const place = (at) => {
            for (const n of nodes) {
                if (at <= n.data.length) return [n, at];
                at -= n.data.length;
            }
            return [nodes[nodes.length - 1], nodes[nodes.length - 1].data.length];
        };
        const out = [];
        for (const m of text.matchAll(/(≥ )?(\d+–)?\d+( cm|°| %(: (≥ )?\d+°)?)/g)) {
            const range = document.createRange();
            range.setStart(...place(m.index));
            range.setEnd(...place(m.index + m[0].length));
            const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.bottom)));
            if (lines.size !== 1) out.push(`'${m[0]}' in '${text}' on ${lines.size} lines`);
        }
        return out;
    }));
    check((await page.$$('#nearest button')).length > 0, `${what}: no stage answers to look at`);
    check(broken.length === 0, `${what}: stage answers broken inside a number: ${broken.join('; ')}`);
}

// The lines the stage chart draws, read from its paths, in the numbers the path holds (spacing, axis
// angle), and the map from those numbers to the screen (the paths' group).
async function drawnLines(page) {
    return page.$$eval('#stageChart path.stage-line', (paths) => paths.map((path) =>
        [...path.getAttribute('d').matchAll(/[ML]([^ ML]+) ([^ML]+)/g)].map((m) => ({ x: Number(m[1]), y: Number(m[2]) }))));
}
async function chartToScreen(page, points) {
    return page.$eval('#stageChart path.stage-line', (path, given) => {
        const m = path.parentNode.getScreenCTM();
        return given.map(([x, y]) => {
            const q = new DOMPoint(x, y).matrixTransform(m);
            return [q.x, q.y];
        });
    }, points);
}
async function markedAt(page, kind) {
    return page.$$eval(`#stageChart circle.pair-${kind}`, (circles) => circles.filter((c) => c.getBoundingClientRect().width > 0).map((c) => {
        const q = new DOMPoint(Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))).matrixTransform(c.getScreenCTM());
        return [q.x, q.y];
    }));
}

// Whether a drawn line passes through an offered pair: it crosses the pair's axis angle at a spacing
// such that every spacing from the pair's to the crossing gives the pair's full angle (the line lies
// on the step where the angle changes, the pair on the first spacing of its angle).
function through(lines, [ab, alpha, p]) {
    const a100 = grid.get(`${ab},${alpha},${p}`).a100;
    return lines.flat().some((q) => {
        if (q.y !== alpha || Math.abs(q.x - ab) > 300) return false;
        for (let s = Math.ceil(Math.min(ab, q.x)); s <= Math.floor(Math.max(ab, q.x)); ++s) {
            if (grid.get(`${s},${alpha},${p}`).a100 !== a100) return false;
        }
        return true;
    });
}

// The stage's answer drawn: one row per distinct answer (omnis one), the chart's line the native
// isoline exactly and through every offered pair, the pair now and a kept pair marked where they are,
// a tap near the line taking the pair there, rows unbroken at 1280 and 390 px, in German and English.
async function stageChart(page, view) {
    checking(`${view.name}: stage chart`);
    const rowTexts = () => page.$$eval('#nearest button', (list) => list.map((b) => b.textContent));
    const CASES = [
        { width: 12, distance: 8, p: 0, name: 'omni 74°' },
        { width: 12, distance: 8, p: 2, name: 'cardioid 74°' },
        { width: 20, distance: 6, p: 4, name: 'figure-of-eight 118°' },
        { width: 1000000000, distance: 8, p: 1, name: 'wide cardioid 180°, a run of axis angles' },
        { width: 23.7, distance: 8, p: 0, name: 'omni 112°, which no pair gives: the nearest' },
    ];
    for (const c of CASES) {
        await page.click(`#patterns button:nth-child(${c.p + 1})`);
        await typeInto(page, 'stageWidth', `${c.width}`, 'Tab');
        await typeInto(page, 'stageDistance', `${c.distance}`, 'Tab');
        const native = stageRows(c.width, c.distance, c.p);
        await page.waitForSelector(`#stageChart[data-drawn="${c.p},${native.wanted}"]`);
        const expected = native.rows.map((r) => `${r[0]} cm, ${r[8] ? 'jeder Winkel' : r[6] === r[7] ? `${r[6]}°` : `${r[6]}–${r[7]}°`} → ` +
            `${words(r[0], r[1], r[2]).shown100}`);
        const shownRows = await rowTexts();
        check(shownRows.length === expected.length && expected.every((e, i) => shownRows[i].includes(e)),
            `${c.name}: rows ${JSON.stringify(shownRows)}, planning ${JSON.stringify(expected)}`);
        if (c.p === 0) check(shownRows.length === 1, `${c.name}: omni stage answers in ${shownRows.length} rows`);
        const drawn = await drawnLines(page);
        const wantedLines = isoline(c.p, native.wanted);
        const same = drawn.length === wantedLines.length && drawn.every((l, i) => l.length === wantedLines[i].length &&
            l.every((q, j) => q.x === wantedLines[i][j].x && q.y === wantedLines[i][j].y));
        check(same && drawn.length > 0, `${c.name}: drawn ${drawn.length} lines (${drawn.map((l) => l.length)} points), ` +
            `native ${wantedLines.length} (${wantedLines.map((l) => l.length)})`);
        const missed = native.rows.filter((r) => !through(drawn, r));
        check(missed.length === 0, `${c.name}: the line misses the offered pairs ${JSON.stringify(missed.map((r) => r.slice(0, 3)))}`);
    }

    // Omnis again: the row takes its pair, which is marked on the chart where the line is.
    await page.click('#patterns button:nth-child(1)');
    await typeInto(page, 'stageWidth', '12', 'Tab');
    await typeInto(page, 'stageDistance', '8', 'Tab');
    await page.waitForSelector('#stageChart[data-drawn="0,74"]');
    await page.click('#nearest li:nth-child(1) button');
    await expectPair(page, 'omni row taken', 86, 0, 0);
    check((await page.$eval('#nearest button', (b) => b.getAttribute('aria-pressed'))) === 'true', 'the omni row is not shown as chosen');
    await page.$eval('#stageChart', (e) => e.scrollIntoView({ block: 'center', behavior: 'instant' }));
    await page.waitForFunction(() => new Promise((resolve) => {
        const top = document.querySelector('#stageChart').getBoundingClientRect().top;
        setTimeout(() => resolve(document.querySelector('#stageChart').getBoundingClientRect().top === top), 200);
    }));
    const [at86] = await chartToScreen(page, [[86, 0]]);
    const current = await markedAt(page, 'current');
    check(current.length === 1 && Math.hypot(current[0][0] - at86[0], current[0][1] - at86[1]) < 0.01,
        `the pair now marked at ${JSON.stringify(current)}, its place ${JSON.stringify(at86)}`);

    // A tap 6 px right of the line (at 87 cm, 60°) takes the line's nearest point, rounded to whole
    // centimetres and degrees; one 60 px away takes nothing.
    // Where the tap landed, in the chart's numbers, read as it comes (the page scrolls after a take).
    await page.evaluate(() => document.addEventListener('click', (e) => {
        const group = document.querySelector('#stageChart path.stage-line').parentNode;
        window.tappedDeg = new DOMPoint(e.clientX, e.clientY).matrixTransform(group.getScreenCTM().inverse()).y;
    }, true));
    const tap = async (x, y) => (view.touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
    const [onLine] = await chartToScreen(page, [[87, 60]]);
    await tap(onLine[0] + 6, onLine[1]);
    const tappedDeg = await page.evaluate(() => window.tappedDeg);
    check(Math.abs(tappedDeg - 60) < 1, `the tap landed at ${tappedDeg}°, not by 60°`);
    await expectPair(page, 'a tap near the line', 87, Math.round(tappedDeg), 0);
    await page.$eval('#stageChart', (e) => e.scrollIntoView({ block: 'center', behavior: 'instant' }));
    await page.waitForFunction(() => new Promise((resolve) => {
        const top = document.querySelector('#stageChart').getBoundingClientRect().top;
        setTimeout(() => resolve(document.querySelector('#stageChart').getBoundingClientRect().top === top), 200);
    }));
    const [farAt] = await chartToScreen(page, [[87, 45]]);
    await tap(farAt[0] + 60, farAt[1]);
    await expectPair(page, 'a tap far from the line', 87, Math.round(tappedDeg), 0);

    // The kept pair: a hollow mark named "A" where it is, gone once none is kept; one of another
    // pattern is not on this pattern's chart.
    await page.evaluate(() => window.sawPage.stageChart.setKept({ ab: 65, winkel: 30, char: 0 }));
    const [at65] = await chartToScreen(page, [[65, 30]]);
    const kept = await markedAt(page, 'kept');
    const label = await page.$$eval('#stageChart .pair-kept-label', (l) => l.filter((e) => e.getBoundingClientRect().width > 0).map((e) => e.textContent));
    check(kept.length === 1 && Math.hypot(kept[0][0] - at65[0], kept[0][1] - at65[1]) < 0.01 && label.join() === 'A',
        `the kept pair marked at ${JSON.stringify(kept)} ('${label}'), its place ${JSON.stringify(at65)}`);
    const dashed = await page.$eval('#stageChart circle.pair-kept', (c) => [getComputedStyle(c).fill, getComputedStyle(c).strokeDasharray]);
    check(dashed[0] === 'none' && dashed[1] !== 'none', `the kept pair's mark: fill ${dashed[0]}, dashes ${dashed[1]}`);
    await page.evaluate(() => window.sawPage.stageChart.setKept({ ab: 17, winkel: 110, char: 2 }));
    check((await markedAt(page, 'kept')).length === 0, 'a kept cardioid pair is marked on the omni chart');
    await page.evaluate(() => window.sawPage.stageChart.setKept(null));
    check((await markedAt(page, 'kept')).length === 0, 'a kept pair is still marked after none is kept');
    await axe(page, `${view.name}, the stage chart`);

    // Rows unbroken inside a number at the widths the page is read at.
    await page.click('#patterns button:nth-child(3)');
    await unbrokenAnswers(page, `${view.name}, cardioid rows`);
    if (view.touch) {
        await page.setViewport({ width: 390, height: 844, deviceScaleFactor: view.ratio, isMobile: true, hasTouch: true });
        await unbrokenAnswers(page, 'at 390 px, cardioid rows');
        await page.click('#patterns button:nth-child(1)');
        await unbrokenAnswers(page, 'at 390 px, omni row');
        await page.setViewport({ width: view.width, height: view.height, deviceScaleFactor: view.ratio, isMobile: true, hasTouch: true });
    } else {
        await page.click('#patterns button:nth-child(1)');
        await unbrokenAnswers(page, `${view.name}, omni row`);
    }

    // In English: the omni row says "any angle", the chart's text is English.
    await page.click('#languages button[data-language="en"]');
    await page.waitForFunction(() => document.querySelector('#stageChart').getAttribute('aria-label').startsWith('Chart: '),
        { timeout: 3000 }).catch(() => {});
    const english = await rowTexts();
    const chartText = await page.$eval('#stageChart', (e) => e.getAttribute('aria-label'));
    check(english.length === 1 && english[0].includes('86 cm, any angle → 74°') && chartText.startsWith('Chart: '),
        `in English: rows ${JSON.stringify(english)}, chart '${chartText}'`);
    await page.click('#languages button[data-language="de"]');
    await page.click('#patterns button:nth-child(3)');
}

// Until the page's worker keeps it and answers for it.
const keptOffline = (page) => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
});

async function offline(page, server, url, view) {
    checking(`${view.name}: offline`);
    await keptOffline(page);
    // Installable: the browser finds manifest, icons and service worker in order. (A test's own
    // browser context counts as incognito, where nothing is installed; that is all it may say.)
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    const errors = installabilityErrors.filter((e) => e.errorId !== 'in-incognito');
    check(errors.length === 0, `not installable: ${JSON.stringify(errors)}`);
    const manifest = await client.send('Page.getAppManifest');
    check(manifest.url.endsWith('manifest.webmanifest') && manifest.errors.length === 0,
        `manifest ${manifest.url}: ${JSON.stringify(manifest.errors)}`);
    await client.detach();
    await server.stop();
    await page.reload();
    await page.waitForSelector('html[data-ready]', { timeout: 15000 });
    await expectPair(page, 'reloaded without the server', 30, 90, 3);
    await page.focus('#abRange');
    await page.keyboard.press('ArrowRight');
    await expectPair(page, 'computed without the server', 31, 90, 3);
    await expectSaid(page, 'announced without the server', spoken(31, 90, 3));
    const pictures = await page.evaluate(() => window.sawPage && document.querySelector('#scene text').textContent !== ''
        && document.getElementById('orchestra').complete && document.getElementById('orchestra').naturalWidth === 546);
    check(pictures, 'scene drawn without the server');
    await open(page, `${url}#ab=0&winkel=90&char=4`);
    await expectPair(page, 'a link opened without the server', 0, 90, 4);
}

async function newPage(browserContext, view) {
    const page = await browserContext.newPage();
    await page.setViewport({ width: view.width, height: view.height, deviceScaleFactor: view.ratio, isMobile: view.touch, hasTouch: view.touch });
    page.on('pageerror', (error) => check(false, `page error: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error') check(false, `console error: ${message.text()}`);
    });
    return page;
}

// axe-core's rules on the page as it is: no serious or critical violation.
async function axe(page, what) {
    const violations = await seriousViolations(page);
    check(violations.length === 0, `axe in ${what}: ${violations.join('; ')}`);
    ++axeRuns;
}
let axeRuns = 0;

// The announcements of a held key and of typing in the stage fields, counted as they are put into
// the one live region; no other region speaks.
async function announcements(page, view) {
    checking(`${view.name}: announcements`);
    const live = await page.evaluate(() => [...document.querySelectorAll('[aria-live], [role="status"], [role="alert"], [role="log"], output')]
        .map((e) => e.id).sort());
    check(JSON.stringify(live) === JSON.stringify(['announce', 'failure', 'update']), `live regions ${live}`);
    const valuetext = await page.$eval('#abRange', (r) => r.getAttribute('aria-valuetext') || '');
    check(!/Grad|%/.test(valuetext), `the slider's value text repeats the angles: '${valuetext}'`);
    await page.evaluate(() => {
        window.sawSaid = [];
        const region = document.getElementById('announce');
        new MutationObserver(() => {
            if (region.textContent) window.sawSaid.push(region.textContent);
        }).observe(region, { childList: true, characterData: true, subtree: true });
    });
    const counted = async (what, act, expected) => {
        await new Promise((resolve) => setTimeout(resolve, 1000));
        await page.evaluate(() => { window.sawSaid = []; });
        await act();
        await new Promise((resolve) => setTimeout(resolve, 2000));
        const said = await page.evaluate(() => window.sawSaid);
        check(said.length === 1 && expected(said[0]), `${what}: said ${JSON.stringify(said)}`);
        return said.length;
    };
    await open(page, `${page.url().split('#')[0]}#ab=40&winkel=0&char=2`);
    await page.focus('#abRange');
    const held = await counted('20 steps of a held key', async () => {
        for (let i = 0; i < 20; ++i) {
            await page.keyboard.press('ArrowRight');
            await new Promise((resolve) => setTimeout(resolve, 33));
        }
    }, (text) => text === spoken(60, 0, 2));
    const typed = await counted('typing in the stage fields', async () => {
        await page.click('#stageWidth', { count: 3 });
        await page.keyboard.press('Backspace');
        await page.keyboard.type('20,5', { delay: 120 });
        await page.click('#stageDistance', { count: 3 });
        await page.keyboard.type('10', { delay: 120 });
    }, (text) => text.startsWith('Die Bühne braucht'));
    const tapped = await counted('a pattern chosen', () => page.click('#patterns button:nth-child(4)'), (text) => text === words(60, 0, 3).spokenNamed);
    liveCounts.push(`${view.name}: held key ${held}, typing ${typed}, pattern ${tapped}`);
}
const liveCounts = [];

// 200 % text on the phone: nothing wider than the screen, no heading or field cut.
async function largeText(browserContext, url) {
    checking('phone, 200 % text');
    const page = await newPage(browserContext, VIEWS[0]);
    const client = await page.createCDPSession();
    await client.send('Page.setFontSizes', { fontSizes: { standard: 32, fixed: 26 } });
    await open(page, `${url}#ab=65&winkel=0&char=2`);
    const size = await page.evaluate(() => parseFloat(getComputedStyle(document.documentElement).fontSize));
    check(size === 32, `root text ${size} px`);
    await stillSliders(page, 'phone, 200 % text');
    await page.evaluate(() => document.querySelector('#stageWidth').dispatchEvent(new Event('input')));
    const cut = await page.evaluate((width) => {
        const out = [];
        // A phone widens its layout to what overflows, so the screen's width is the measure.
        if (document.documentElement.scrollWidth > width) out.push(`page ${document.documentElement.scrollWidth} px wide`);
        for (const e of document.querySelectorAll('h1, h2, input, button, label, legend, .angle, #stageAngle')) {
            const r = e.getBoundingClientRect();
            if (r.width <= 1) continue; // not shown, or only to screen readers
            if (r.left < -0.5 || r.right > width + 0.5) out.push(`${e.id || e.tagName}: ${Math.round(r.left)}..${Math.round(r.right)}`);
            if (e.tagName !== 'INPUT' || e.type === 'text') {
                if (e.scrollWidth > e.clientWidth + 1) out.push(`${e.id || e.tagName} '${(e.value ?? e.textContent).trim().slice(0, 20)}' cut: ${e.scrollWidth} > ${e.clientWidth}`);
            }
        }
        return out;
    }, VIEWS[0].width);
    check(cut.length === 0, `at 200 % text: ${cut.join('; ')}`);
    await unbrokenAnswers(page, 'phone, 200 % text');
    await page.screenshot({ path: join(shotDir, 'phone-200-text.png') });
    await page.evaluate(() => document.querySelector('.pair').scrollIntoView());
    await page.screenshot({ path: join(shotDir, 'phone-200-text-pair.png') });
    await client.detach();
    await page.close();
}

// The sliders stay where they are while the spacing is dragged down to 0, where a pattern's angle
// is never reached.
async function stillSliders(page, what) {
    for (const p of [0, 4]) {
        await page.evaluate((h) => { location.hash = h; }, `#ab=45&winkel=0&char=${p}`);
        await page.waitForFunction(() => document.getElementById('abField').value === '45');
        await page.focus('#abRange');
        const places = new Set();
        for (let i = 0; i < 45; ++i) {
            await page.keyboard.press('ArrowLeft');
            places.add(await page.evaluate(() => `${document.getElementById('abRange').getBoundingClientRect().y + scrollY},` +
                `${document.getElementById('winkelRange').getBoundingClientRect().y + scrollY}`));
        }
        check(places.size === 1, `${what}: the sliders moved while dragging pattern ${p} to 0: ${[...places].join(' | ')}`);
    }
}

// Borders of fields and buttons at 3:1 against their card.
async function edges(page, what) {
    const found = await page.evaluate(() => {
        const card = getComputedStyle(document.querySelector('section.pair')).backgroundColor;
        return [card, ...['#abField', '#patterns button:not([aria-pressed="true"])', '#stageWidth']
            .map((s) => [s, getComputedStyle(document.querySelector(s)).borderTopColor])];
    });
    const [card, ...borders] = found;
    for (const [selector, colour] of borders) check(contrast(colour, card) >= 3, `${what}: ${selector} border ${colour} on ${card}: ${contrast(colour, card)}`);
}

const VIEWS = [
    { name: 'phone', width: 360, height: 740, ratio: 3, touch: true },
    { name: 'desktop', width: 1280, height: 800, ratio: 1, touch: false },
];

const profile = mkdtempSync(join(tmpdir(), 'saw-chromium-'));
const browser = await puppeteer.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS, userDataDir: profile });
try {
    for (const view of VIEWS) {
        const server = await serve(siteDir);
        const browserContext = await browser.createBrowserContext();
        const page = await newPage(browserContext, view);
        checking(`${view.name}: open`);
        await open(page, server.url);
        // The first visit until the page works offline: the worker keeps the files the page has just
        // loaded as they are, and fetches only the others; no file is sent twice.
        await keptOffline(page);
        check(server.sentTwice().length === 0, `first visit: sent twice ${server.sentTwice().join(' ')}`);
        await page.screenshot({ path: join(shotDir, `${view.name}.png`) });
        await axe(page, `${view.name}, opened`);
        await edges(page, view.name);
        await controls(page, view);
        await axe(page, `${view.name}, after the controls`);
        await keyboardOnly(page, view);
        await link(browserContext, server.url, view);
        await stage(page, view);
        await axe(page, `${view.name}, with the stage's answers`);
        await stageChart(page, view);
        await page.$eval('#stageChartHeading', (e) => e.scrollIntoView({ block: 'start', behavior: 'instant' }));
        await page.screenshot({ path: join(shotDir, `${view.name}-stage-chart.png`), fullPage: false });
        checking(`${view.name}: sliders`);
        await stillSliders(page, view.name);
        await announcements(page, view);
        await page.click('#presets button:nth-child(6)');
        await page.click('#patterns button:nth-child(4)');
        await offline(page, server, server.url, view);
        // Readable when large: no sideways scrolling, at the phone's width and at 200 % zoom.
        checking(`${view.name}: layout`);
        // (A phone widens its layout to what overflows, so the screen's width is the measure.)
        const widths = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
        check(widths[0] <= view.width && widths[1] === view.width, `page ${widths[0]} px wide in a ${widths[1]} px window on a ${view.width} px screen`);
        await browserContext.close();
    }

    // 200 % zoom of the desktop window, and the dark scheme on the phone.
    checking('zoom and dark scheme');
    const server = await serve(siteDir);
    const browserContext = await browser.createBrowserContext();
    const zoomed = await newPage(browserContext, { width: 640, height: 400, ratio: 2, touch: false });
    await open(zoomed, `${server.url}#ab=17&winkel=110&char=2`);
    const zoomWidths = await zoomed.evaluate(() => [document.documentElement.scrollWidth, innerWidth,
        parseFloat(getComputedStyle(document.getElementById('angle100')).fontSize)]);
    check(zoomWidths[0] <= zoomWidths[1], `at 200 % the page is ${zoomWidths[0]} px wide in ${zoomWidths[1]} px`);
    await zoomed.screenshot({ path: join(shotDir, 'desktop-200.png') });
    const dark = await newPage(browserContext, VIEWS[0]);
    await dark.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await open(dark, `${server.url}#ab=17&winkel=110&char=2`);
    const colours = await dark.evaluate(() => [getComputedStyle(document.body).backgroundColor, getComputedStyle(document.body).color]);
    check(colours[0] === 'rgb(22, 22, 22)' && colours[1] === 'rgb(238, 238, 238)', `dark scheme colours ${colours}`);
    // The scene's surroundings are dark too, the picture dimmed.
    const scene = await dark.evaluate(() => [getComputedStyle(document.querySelector('.scene')).backgroundColor,
        getComputedStyle(document.getElementById('orchestra')).filter]);
    check(contrast(scene[0], '#ffffff') > 10 && /brightness\(0\.\d+\)/.test(scene[1]), `dark scene: ground ${scene[0]}, picture ${scene[1]}`);
    await edges(dark, 'dark');
    await axe(dark, 'the dark scheme');
    await largeText(browserContext, server.url);
    // The history: changes replace the address, so Back leaves the page.
    checking('history');
    const walk = await newPage(browserContext, VIEWS[1]);
    await walk.goto('about:blank');
    await open(walk, `${server.url}#ab=30&winkel=90&char=2`);
    await walk.focus('#abRange');
    for (let i = 0; i < 5; ++i) await walk.keyboard.press('ArrowRight');
    await walk.click('#patterns button:nth-child(1)');
    await walk.click('#presets button:nth-child(5)');
    await typeInto(walk, 'winkelField', '100', 'Enter');
    await walk.waitForFunction(() => location.hash === '#ab=17&winkel=100&char=2&lang=de');
    await walk.goBack();
    check(walk.url() === 'about:blank', `Back after changes leads to ${walk.url()}`);
    await dark.screenshot({ path: join(shotDir, 'phone-dark.png') });
    await browserContext.close();
    await server.stop();

    // A first visit on a slow network: the texts and buttons that come with the module move nothing
    // already shown (the layout shifts as the browser sums them up).
    checking('steady first paint');
    const slow = await serve(siteDir, { delayMs: { '/saw.wasm': 600 } });
    for (const view of VIEWS) {
        const context = await browser.createBrowserContext();
        const first = await newPage(context, view);
        await open(first, slow.url);
        const shifted = await first.evaluate(() => new Promise((resolve) => {
            let sum = 0;
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) if (!entry.hadRecentInput) sum += entry.value;
            }).observe({ type: 'layout-shift', buffered: true });
            setTimeout(() => resolve(sum), 300);
        }));
        check(shifted < 0.01, `${view.name}: a first visit's layout shifts add up to ${shifted.toFixed(4)}`);
        await context.close();
    }
    await slow.stop();
} finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
}

console.log(`announcements: ${liveCounts.join('; ')}; axe: ${axeRuns} runs`);
finish(`; screenshots in ${shotDir}`);
