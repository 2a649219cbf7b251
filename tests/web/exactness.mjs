// The web page's model against the native program, bit for bit:
//   - the whole grid (272,405 configurations) as sra-table prints it, byte for byte;
//   - the localisation curve of a table of configurations against sra-table --curve, every number
//     read back to the same bits;
//   - the nearest configurations for every wanted angle and pattern, the angle a stage needs and
//     the reading of typed values against the native planning library (web_reference);
//   - the words around the numbers (scene labels, large numbers, spoken angles, presets), typed
//     lengths and the stage question's offer, each against planning's own answer (web_reference).
//
//   node exactness.mjs SITE_DIR SRA_TABLE WEB_REFERENCE
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const [siteDir, sraTable, reference] = process.argv.slice(2);
// The site's model.js is an ES module without imports of its own. Node 18 (Debian 12's) reads a
// .js file outside a package marked as modules as CommonJS, so it is imported by its text.
const modelSource = readFileSync(join(siteDir, 'model.js'), 'utf8');
const { loadModel } = await import('data:text/javascript;base64,' + Buffer.from(modelSource).toString('base64'));
const model = await loadModel(readFileSync(join(siteDir, 'saw.wasm')));

let failures = 0;
function fail(message) {
    ++failures;
    if (failures <= 20) console.log(`FAIL: ${message}`);
}
const run = (program, args, input, env = process.env) =>
    execFileSync(program, args, { maxBuffer: 1 << 28, input, encoding: 'utf8', env });
// glibc picks maths routines tuned for fused multiply-add where the processor has it; they round a
// few double results differently from the portable routines that the module (and glibc elsewhere)
// uses. No single-precision value changes, and the search compares only those.
const PORTABLE_MATHS = { ...process.env, GLIBC_TUNABLES: 'glibc.cpu.hwcaps=-AVX2,-FMA' };

// A small seeded generator, so that a failure names a case that comes again.
function random(seed) {
    let state = seed >>> 0;
    return () => {
        state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
        return state / 2 ** 32;
    };
}

// 1. The whole grid.
{
    let table = 'micab,micalpha,pattern,angle75,angle100\n';
    for (let ab = 0; ab <= 300; ++ab) {
        for (let alpha = 0; alpha <= 180; ++alpha) {
            for (let p = 0; p <= 4; ++p) {
                const a = model.angles(ab, alpha, p);
                table += `${ab},${alpha},${p},${a.angle75 < 0 ? '' : a.angle75},${a.angle100}\n`;
            }
        }
    }
    const native = run(sraTable, []);
    const ours = table.split('\n');
    const theirs = native.split('\n');
    let differing = 0;
    for (let i = 0; i < Math.max(ours.length, theirs.length); ++i) {
        if (ours[i] !== theirs[i]) {
            ++differing;
            fail(`grid row ${i}: module '${ours[i]}', sra-table '${theirs[i]}'`);
        }
    }
    if (table !== native && differing === 0) fail('grid: the texts differ outside the rows');
    console.log(`grid: ${theirs.length - 2} rows, ${table.length} bytes, ${differing} rows differ`);
}

// 2. The localisation curve: time part as a double, level part and sum as single precision, and
// where 75 % and 100 % are reached. The double time part is compared with the native program on
// portable maths routines too, and where the tuned ones round differently it says by how much.
{
    const configurations = [
        [17, 110, 2], [65, 0, 2], [35, 0, 0], [65, 0, 0], [0, 110, 2], [0, 90, 4], [30, 90, 2],
        [0, 0, 0], [0, 0, 3], [300, 0, 0], [300, 180, 4], [0, 180, 4], [0, 180, 3], [0, 2, 4],
        [0, 63, 2], [0, 100, 2], [1, 1, 1],
    ];
    const next = random(25);
    for (let i = 0; i < 40; ++i) {
        configurations.push([Math.floor(next() * 301), Math.floor(next() * 181), Math.floor(next() * 5)]);
    }
    let numbers = 0;
    let tunedDiffer = 0;
    for (const [ab, alpha, p] of configurations) {
        const curve = model.curve(ab, alpha, p);
        const args = ['--curve', '--micab', `${ab}`, '--micalpha', `${alpha}`, '--pattern', `${p}`];
        const native = run(sraTable, args).trim().split('\n').slice(1);
        const portable = run(sraTable, args, undefined, PORTABLE_MATHS).trim().split('\n').slice(1);
        if (native.length !== 91) fail(`curve ${ab},${alpha},${p}: sra-table printed ${native.length} rows`);
        native.forEach((line, s) => {
            const [angle, time, level, shift, reached, , , phantomDeg] = line.split(',');
            const where = `curve ${ab},${alpha},${p} at ${angle}°`;
            if (Number(angle) !== s) fail(`${where}: row ${s}`);
            const portableTime = Number(portable[s].split(',')[1]);
            if (portableTime !== curve.timeShift[s]) fail(`${where}: time part ${curve.timeShift[s]}, sra-table ${portableTime}`);
            if (Number(time) !== curve.timeShift[s]) {
                const ulp = Math.abs(Number(time) - curve.timeShift[s]) / (Number.EPSILON * 2 ** Math.floor(Math.log2(Math.abs(curve.timeShift[s]))));
                if (ulp > 8) fail(`${where}: time part ${curve.timeShift[s]}, sra-table with tuned maths ${time}`);
                ++tunedDiffer;
            }
            if (Math.fround(Number(level)) !== curve.levelShift[s]) fail(`${where}: level part ${curve.levelShift[s]}, sra-table ${level}`);
            if (Math.fround(Number(shift)) !== curve.shift[s]) fail(`${where}: shift ${curve.shift[s]}, sra-table ${shift}`);
            const ours = [s === curve.step75 && s !== 0 ? '75' : '', s === curve.step100 && s !== 0 ? '100' : '']
                .filter(Boolean).join(' ');
            if (ours !== reached) fail(`${where}: reached '${ours}', sra-table '${reached}'`);
            // sra-table prints where the phantom source sits in single precision.
            if (Math.fround(curve.positionDeg[s]) !== Math.fround(Number(phantomDeg))) {
                fail(`${where}: position ${curve.positionDeg[s]}°, sra-table ${phantomDeg}°`);
            }
            numbers += 5;
        });
    }
    console.log(`curve: ${configurations.length} configurations, ${numbers} numbers compared; ` +
        `${tunedDiffer} double time parts differ by a few ulp from glibc's FMA-tuned routines`);
}

// 3. The nearest configurations for every wanted angle and pattern.
{
    const native = run(reference, ['nearest']).trim().split('\n');
    const ours = [];
    for (let wanted = 0; wanted <= 182; ++wanted) {
        for (const n of model.nearest(wanted, 0, 4)) {
            ours.push([wanted, n.spacingCm, n.axisAngleDeg, n.pattern, n.angle75, n.angle100, n.preset].join(','));
        }
    }
    if (ours.length !== native.length) fail(`nearest: ${ours.length} answers, native ${native.length}`);
    native.forEach((line, i) => {
        if (ours[i] !== line) fail(`nearest: module '${ours[i]}', native '${line}'`);
    });
    // One pattern alone gives that pattern's part of the answer.
    const cardioid = model.nearest(94, 2, 2).map((n) => `94,${n.spacingCm},${n.axisAngleDeg},2,${n.angle75},${n.angle100},${n.preset}`);
    const nativeCardioid = native.filter((line) => line.startsWith('94,') && line.split(',')[3] === '2');
    if (cardioid.join('\n') !== nativeCardioid.join('\n')) fail('nearest: cardioid alone differs from its part of all patterns');
    console.log(`nearest: ${native.length} answers compared`);
}

// 4. The angle a stage needs.
{
    const native = run(reference, ['stage']).trim().split('\n');
    for (const line of native) {
        const [width, distance, angle] = line.split(',').map(Number);
        const ours = model.stageAngle(width, distance);
        if (ours !== angle) fail(`stage ${width} m at ${distance} m: module ${ours}, native ${angle}`);
    }
    console.log(`stage: ${native.length} stages compared`);
}

// 5. Typed values: the desktop's own cases, and random texts built from what people type.
{
    const texts = [
        'Abstand: 80 cm', '80', 'Abstand: 500 cm', '-20', 'abc', '', 'Abstand:80', '65,5', '65.5', '.6',
        'Winkel: 90 °', 'Winkel: 200 °', '+42', '  42', '9'.repeat(400), `${'0'.repeat(400)}7`,
        `1${'0'.repeat(400)}`, `-1${'0'.repeat(400)}`, `0.${'0'.repeat(400)}1`, '99999999999', '2e5', '-', '.',
        '-.', '٤٥', '４５', 'ÄÖÜ12', 'Winkel: ü', 'Abstand: Abstand: 5', '\t7', '2.4999999999999999999',
        '2.5', '3.5', '179.5', '180.49', '300.5', '0.5', '-0.4', '1e400', 'NaN', 'Infinity',
    ];
    const alphabet = ['0', '1', '5', '9', '.', ',', '+', '-', ' ', '\t', 'Abstand: ', 'Winkel: ', ' cm', ' °', 'e', 'ä', '٤', '4999'];
    const next = random(2025);
    for (let i = 0; i < 3000; ++i) {
        let text = '';
        const length = Math.floor(next() * 8);
        for (let j = 0; j < length; ++j) text += alphabet[Math.floor(next() * alphabet.length)];
        texts.push(text);
    }
    const native = run(reference, ['field'], `${texts.join('\n')}\n`).trim().split('\n');
    if (native.length !== texts.length) fail(`field: native read ${native.length} of ${texts.length} texts`);
    texts.forEach((text, i) => {
        const ours = `${model.readField(0, text)},${model.readField(1, text)}`;
        if (ours !== native[i]) fail(`field ${JSON.stringify(text)}: module ${ours}, native ${native[i]}`);
    });
    console.log(`field: ${texts.length} texts compared`);
}

// The presets the page offers are the program's own, in the menu's order.
{
    const captions = model.presets().map((p) => `${p.caption}:${p.spacingCm},${p.axisAngleDeg},${p.pattern}`).join(' ');
    const expected = 'ab 35 cm:35,0,0 ab 65 cm:65,0,0 XY 110°:0,110,2 Blumlein:0,90,4 ORTF:17,110,2 NOS:30,90,2';
    if (captions !== expected) fail(`presets: ${captions}`);
}

// 6. The words around a pair's numbers, and the half angles the scene draws.
{
    const pairs = [[0, 63, 2], [17, 110, 2], [35, 0, 0], [0, 0, 4], [0, 90, 4], [300, 180, 4], [65, 0, 2], [0, 0, 0]];
    const next = random(29);
    for (let i = 0; i < 400; ++i) pairs.push([Math.floor(next() * 301), Math.floor(next() * 181), Math.floor(next() * 5)]);
    const native = run(reference, ['words'], `${pairs.map((p) => p.join(',')).join('\n')}\n`).trim().split('\n');
    const names = model.patternNames();
    pairs.forEach(([ab, alpha, p], i) => {
        const a = model.angles(ab, alpha, p);
        const ours = [model.sceneLabel(100, a.angle100), a.angle75 < 0 ? '' : model.sceneLabel(75, a.angle75),
            model.shownAngle(a.angle100), model.shownAngle(a.angle75), model.spokenAngles(names[p], a),
            model.presetOf(ab, alpha, p), Number(a.halfAngle75.toPrecision(9)), Number(a.halfAngle100.toPrecision(9)),
            model.spokenAngles('', a)].join('\t');
        const theirs = native[i].split('\t').map((f, k) => (k === 6 || k === 7 ? Number(f) : f)).join('\t');
        if (ours !== theirs) fail(`words ${ab},${alpha},${p}: module '${ours}', native '${theirs}'`);
    });
    console.log(`words: ${pairs.length} pairs compared`);
}

// 7. Typed lengths and the stage question's offer.
{
    const texts = ['12', '7.5', '12,5', '.5', ' 8 ', '1e3', '1000000000', '0', '0,0', '-3', '+3', '3 m', '1.2.3', ',', '',
        `1${'0'.repeat(400)}`, '\t4\t', '٤'];
    const native = run(reference, ['length'], `${texts.join('\n')}\n`).trim().split('\n');
    const errors = ['', 'NotANumber', 'OutOfRange', 'NotAbove0'];
    texts.forEach((text, i) => {
        const { metres, error } = model.readLength(text);
        const [m, e] = native[i].split(',');
        if (metres !== (m === 'inf' ? Infinity : Number(m)) || error !== errors[Number(e)]) fail(`length ${JSON.stringify(text)}: module ${metres},${error}, native ${native[i]}`);
    });
    const stages = [[12, 8, 2], [1000000000, 8, 2], [20.5, 8, 2], [0.3, 100, 0], [400, 0.1, 4], [12, 8, 0], [4.5, 3, 3]];
    const offered = run(reference, ['offer'], `${stages.map((s) => s.join(',')).join('\n')}\n`).trim().split('\n');
    let line = 0;
    for (const [width, distance, p] of stages) {
        const offer = model.stageOffer(width, distance, p);
        const ours = [`${offer.wantedDeg},${offer.distanceDeg},${offer.pairs.length}`,
            ...offer.pairs.map((r) => [r.spacingCm, r.axisAngleDeg, r.pattern, r.angle75, r.angle100, r.preset].join(','))];
        const count = Number(offered[line].split(',')[2]) + 1;
        const theirs = offered.slice(line, line + count);
        line += count;
        if (ours.join(' ') !== theirs.join(' ')) fail(`offer ${width} m at ${distance} m, pattern ${p}: module ${ours.join(' ')}, native ${theirs.join(' ')}`);
    }
    console.log(`length: ${texts.length} texts, offer: ${stages.length} stages compared`);

    // The rows the stage shows, one per distinct answer, as planning collapses them.
    const rowed = run(reference, ['rows'], `${stages.map((s) => s.join(',')).join('\n')}\n`).trim().split('\n');
    line = 0;
    for (const [width, distance, p] of stages) {
        const offer = model.stageOffer(width, distance, p);
        const ours = [`${offer.wantedDeg},${offer.rows.length}`, ...offer.rows.map((r) => [r.spacingCm, r.axisAngleDeg,
            r.pattern, r.angle75, r.angle100, r.preset, r.firstAxisAngleDeg, r.lastAxisAngleDeg, r.anyAxisAngle ? 1 : 0].join(','))];
        const count = Number(rowed[line].split(',')[1]) + 1;
        const theirs = rowed.slice(line, line + count);
        line += count;
        if (ours.join(' ') !== theirs.join(' ')) fail(`stage rows ${width} m at ${distance} m, pattern ${p}: module ${ours.join(' ')}, native ${theirs.join(' ')}`);
    }
}

// 8. The stage chart's lines: every point the module gives is the native isoline's, to the bit, for
// each pattern at angles with one line, several, and none.
{
    const levels = [];
    for (let p = 0; p < 5; ++p) for (const level of [0, 20, 74, 90, 100, 130, 180, 181]) levels.push([p, level]);
    const native = run(reference, ['isoline'], `${levels.map((l) => l.join(',')).join('\n')}\n`).trim().split('\n');
    let at = 0;
    let points = 0;
    for (const [p, level] of levels) {
        const count = Number(native[at++]);
        const theirs = [];
        while (at < native.length && theirs.length <= count && (native[at] === 'line' || native[at].includes(','))) {
            if (native[at] === 'line') {
                if (theirs.length === count) break;
                theirs.push([]);
            } else {
                const [x, y] = native[at].split(',').map(Number);
                theirs[theirs.length - 1].push({ x, y });
            }
            ++at;
        }
        const ours = model.stageLine(p, level);
        const same = ours.length === theirs.length && ours.every((l, i) => l.length === theirs[i].length &&
            l.every((q, j) => Object.is(q.x, theirs[i][j].x) && Object.is(q.y, theirs[i][j].y)));
        if (!same) fail(`stage line of pattern ${p} at ${level}°: module ${ours.length} lines, native ${theirs.length}`);
        points += ours.reduce((n, l) => n + l.length, 0);
    }
    console.log(`stage lines: ${levels.length} compared, ${points} points`);
}

console.log(failures === 0 ? 'all equal' : `${failures} differences`);
process.exit(failures === 0 ? 0 : 1);
