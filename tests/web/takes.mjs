// Own recordings through the pair on the page. First in Node: the module mixes takes as planning does
// for sra-table, bit for bit, for a table of pairs in both modes at both rates, and refuses what
// planning refuses in planning's words. Then in Chromium: takes picked from the device (uploadFile)
// are decoded, placed by field, slider and mark, rendered in a worker and played, and what is handed
// to Web Audio is the native render of the same takes and pair; the page takes keys and draws frames
// while a long render runs, which can be cancelled; what cannot be a take is refused in planning's
// words; no request leaves the page's own files and nothing keeps the takes; English works.
//
//   node takes.mjs SITE_DIR WEB_REFERENCE
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { check, checking, finish, seriousViolations } from './checks.mjs';
import { CHROMIUM, CHROMIUM_ARGS, serve } from './serve.mjs';

const [siteDir, referenceGiven] = process.argv.slice(2);
const reference = resolve(referenceGiven); // run from the takes' folder
const work = mkdtempSync(join(tmpdir(), 'saw-takes-'));

// --- Takes the tests write ---------------------------------------------------------------------

// A deterministic noise (xorshift), so that every run and both sides see the same samples.
function noise(frames, seed, level = 0.5) {
    const out = new Float32Array(frames);
    let s = seed >>> 0 || 1;
    for (let i = 0; i < frames; ++i) {
        s ^= s << 13; s >>>= 0;
        s ^= s >>> 17;
        s ^= s << 5; s >>>= 0;
        out[i] = ((s / 4294967296) * 2 - 1) * level;
    }
    return out;
}

// A WAV of 32-bit floats holding `channels` (arrays of samples) at `rate`, and the samples as both
// libsndfile and the browser read them back. Floats, because Chromium reads 16-bit PCM with a scale of
// its own (1/32767 above zero where libsndfile takes 1/32768): with integer samples the page's render
// of a file differs from sra-table's in the last bits, with floats both read the same numbers.
function wav(name, rate, channels) {
    const frames = channels[0].length;
    const n = channels.length;
    const bytes = Buffer.alloc(44 + frames * n * 4);
    bytes.write('RIFF', 0);
    bytes.writeUInt32LE(36 + frames * n * 4, 4);
    bytes.write('WAVEfmt ', 8);
    bytes.writeUInt32LE(16, 16);
    bytes.writeUInt16LE(3, 20); // IEEE float
    bytes.writeUInt16LE(n, 22);
    bytes.writeUInt32LE(rate, 24);
    bytes.writeUInt32LE(rate * n * 4, 28);
    bytes.writeUInt16LE(n * 4, 32);
    bytes.writeUInt16LE(32, 34);
    bytes.write('data', 36);
    bytes.writeUInt32LE(frames * n * 4, 40);
    const read = channels.map(() => new Float32Array(frames));
    for (let i = 0; i < frames; ++i) {
        for (let c = 0; c < n; ++c) {
            bytes.writeFloatLE(channels[c][i], 44 + (i * n + c) * 4);
            read[c][i] = channels[c][i];
        }
    }
    const path = join(work, name);
    writeFileSync(path, bytes);
    return { path, name, read };
}

// planning's render of takes ([[path, deg]]) through a pair, as raw interleaved floats.
function nativeTakes(ab, alpha, p, mode, rate, takes) {
    const bytes = execFileSync(reference, ['takes', `${ab}`, `${alpha}`, `${p}`, mode, `${rate}`,
        ...takes.map(([path, deg]) => `${path}=${deg}`)], { maxBuffer: 1 << 28, cwd: work });
    return new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
}

// How many frames of a render (left, right) differ from the native one's bits; -1 for other lengths.
function differing(left, right, native) {
    if (left.length * 2 !== native.length) return -1;
    let differ = 0;
    for (let n = 0; n < left.length; ++n) {
        if (!Object.is(left[n], native[2 * n]) || !Object.is(right[n], native[2 * n + 1])) ++differ;
    }
    return differ;
}

try {
    // --- 1. The module against planning, in Node -------------------------------------------------
    checking('module');
    const modelSource = readFileSync(join(siteDir, 'model.js'), 'utf8');
    const { loadModel } = await import('data:text/javascript;base64,' + Buffer.from(modelSource).toString('base64'));
    const shares = [];
    const model = await loadModel(readFileSync(join(siteDir, 'saw.wasm')), { onMixProgress: (share) => shares.push(share) });
    model.setLanguage('en');
    const PAIRS = [[17, 110, 2], [0, 90, 4], [65, 0, 0], [30, 90, 3]];
    for (const rate of [44100, 48000]) {
        // Three takes of different lengths (the longest decides the render's), at the render's rate.
        const takes = [
            wav(`a${rate}.wav`, rate, [noise(rate, 1)]),
            wav(`b${rate}.wav`, rate, [noise(Math.round(rate * 1.3), 2, 0.3)]),
            wav(`c${rate}.wav`, rate, [noise(Math.round(rate * 0.4), 3, 0.8)]),
        ];
        const degs = [-50, 10, 77.5];
        for (const [ab, alpha, p] of PAIRS) {
            for (const mode of ['loudspeakers', 'headphones']) {
                const native = nativeTakes(ab, alpha, p, mode, rate, takes.map((t, i) => [t.name, degs[i]]));
                shares.length = 0;
                const web = model.mix(ab, alpha, p, mode,
                    takes.map((t, i) => ({ name: t.name, directionDeg: degs[i], samples: t.read[0] })), rate);
                const differ = differing(web.left, web.right, native);
                check(differ === 0, `${ab} cm, ${alpha}°, pattern ${p}, ${mode}, ${rate} Hz: ${differ < 0 ? `lengths differ (${web.left.length}, ${native.length / 2})` : `${differ} frames differ`}`);
                check(web.rate === rate, `${mode} at ${rate} Hz: the mix names its rate (${web.rate})`);
                check(shares.length >= 3 && shares.every((s, i) => s > 0 && s <= 1 && (i === 0 || s >= shares[i - 1])) && shares.at(-1) === 1,
                    `${ab} cm, ${mode}, ${rate} Hz: progress rises to 1 block by block (${shares.length} reports, last ${shares.at(-1)})`);
            }
        }
    }
    // Each take's direction reaches the render: swapped directions are another render.
    {
        const rate = 48000;
        const [a, b] = [wav('d1.wav', rate, [noise(rate, 4)]), wav('d2.wav', rate, [noise(rate, 5)])];
        const native = nativeTakes(65, 0, 0, 'loudspeakers', rate, [[a.name, -40], [b.name, 40]]);
        const swapped = model.mix(65, 0, 0, 'loudspeakers',
            [{ name: a.name, directionDeg: 40, samples: a.read[0] }, { name: b.name, directionDeg: -40, samples: b.read[0] }], rate);
        check(differing(swapped.left, swapped.right, native) > 1000, 'takes at swapped directions do not give the same render');
    }

    // Refused as planning refuses them, word for word (German and English), with the module's signs.
    const long = wav('long.wav', 2000, [new Float32Array(2000 * 601)]);
    const empty = wav('empty.wav', 44100, [new Float32Array(0)]);
    writeFileSync(join(work, 'notes.txt'), 'not a sound\n');
    const nativeWords = (file) => {
        try {
            execFileSync(reference, ['takes', '0', '90', '4', 'loudspeakers', '44100', `${file}=0`], { cwd: work, stdio: 'pipe' });
            return null;
        } catch (error) {
            return `${error.stderr}`.trim();
        }
    };
    const refusal = (what) => {
        try {
            what();
            return null;
        } catch (error) {
            return error.name === 'ModelRefusal' ? error.message : `${error}`;
        }
    };
    for (const [name, call] of [
        ['long.wav', () => model.checkTake('long.wav', 0, 601 * 44100, 44100)],
        ['empty.wav', () => model.checkTake('empty.wav', 0, 0, 44100)],
        ['notes.txt', () => model.checkTake('notes.txt', 0, 0, 44100, false)],
    ]) {
        const native = nativeWords(name);
        check(native !== null && refusal(call) === native, `${name}: the module says '${refusal(call)}', planning '${native}'`);
    }
    void long;
    void empty;
    // The limits themselves are taken.
    check(refusal(() => model.checkTake('ten.wav', 15, 600 * 48000, 48000)) === null, 'the 16th take of ten minutes is taken');
    check(refusal(() => model.checkTake('ten.wav', 0, 600 * 48000 + 1, 48000)) ===
        "'ten.wav' lasts 600 s: a take may last at most 10 minutes", 'one frame over ten minutes is refused');
    const one = [{ name: 'x.wav', directionDeg: 0, samples: noise(100, 6) }];
    const REFUSED = [
        ['a 17th take', () => model.checkTake('q.wav', 16, 100, 44100),
            '17 Aufnahmen: höchstens 16 klingen zugleich', '17 takes: at most 16 sound at once'],
        ['17 takes to mix', () => model.mix(0, 90, 4, 'loudspeakers', Array(17).fill(one[0]), 44100),
            '17 Aufnahmen: höchstens 16 klingen zugleich', '17 takes: at most 16 sound at once'],
        ['no take to mix', () => model.mix(0, 90, 4, 'loudspeakers', [], 44100),
            'keine Aufnahme zum Platzieren', 'no take to place'],
        ['a direction of 90.5', () => model.mix(0, 90, 4, 'loudspeakers', [{ ...one[0], directionDeg: 90.5 }], 44100),
            "'x.wav': die Richtung 90,5 liegt außerhalb von -90 bis 90 Grad", "'x.wav': the direction 90.5 lies outside -90 to 90 degrees"],
        ['a direction of NaN', () => model.mix(0, 90, 4, 'loudspeakers', [{ ...one[0], directionDeg: NaN }], 44100),
            "'x.wav': die Richtung nan liegt außerhalb von -90 bis 90 Grad", "'x.wav': the direction nan lies outside -90 to 90 degrees"],
        ['an empty take', () => model.mix(0, 90, 4, 'loudspeakers', [{ ...one[0], samples: new Float32Array(0) }], 44100),
            "'x.wav' ist leer: sie enthält keinen Klang", "'x.wav' is empty: it holds no sound"],
        ['mode 2', () => model.number(model.x.sawMix(0, 90, 4, 2, 44100)),
            'Wiedergabe 2 gibt es nicht, nur 0 bis 1.', 'There is no way of listening 2, only 0 to 1.'],
        ['take samples beyond the list', () => model.place(model.x.sawTakeSamples(model.x.sawTakes(1) === 0 ? 0 : 1, 10, 44100)),
            'Aufnahme 1 gibt es nicht, nur 0 bis 0.', 'There is no take 1, only 0 to 0.'],
        ['a take index below 0', () => model.number(model.x.sawCheckTake(-1, 10, 44100, 1)),
            'Aufnahme -1 gibt es nicht, nur 0 bis 15.', 'There is no take -1, only 0 to 15.'],
    ];
    for (const [language, index] of [['de', 2], ['en', 3]]) {
        model.setLanguage(language);
        for (const entry of REFUSED) {
            check(refusal(entry[1]) === entry[index], `${entry[0]} in ${language}: '${refusal(entry[1])}'`);
        }
    }
    // After every refusal the module mixes as before.
    model.setLanguage('en');
    {
        const [a] = [wav('after.wav', 44100, [noise(30000, 7)])];
        const native = nativeTakes(17, 110, 2, 'headphones', 44100, [[a.name, -20]]);
        const web = model.mix(17, 110, 2, 'headphones', [{ name: a.name, directionDeg: -20, samples: a.read[0] }], 44100);
        check(differing(web.left, web.right, native) === 0, 'after the refusals the module still mixes as planning does');
    }
    console.log(`module against native: ${PAIRS.length * 4} mixes compared`);

    // --- 2. In Chromium ---------------------------------------------------------------------------
    // Every request the browser makes, from the page, its worker and its service worker alike, goes
    // through this proxy (loopback too), which notes it with its method and the bytes it carries and
    // passes on only those for the page's own server.
    const server = await serve(siteDir);
    const siteFiles = new Set(['', ...readdirSync(siteDir)]);
    const pageRequests = [];
    const proxy = createServer((request, response) => {
        let bytes = 0;
        request.on('data', (chunk) => { bytes += chunk.length; });
        request.on('end', () => {
            const h = request.headers;
            pageRequests.push({ url: request.url, method: request.method, bytes,
                content: 'referer' in h || 'origin' in h || Object.keys(h).some((name) => name.startsWith('sec-fetch-')) });
            const to = new URL(request.url);
            if (to.origin !== new URL(server.url).origin) {
                response.writeHead(403).end();
                return;
            }
            const onward = httpRequest({ host: to.hostname, port: to.port, path: to.pathname + to.search, method: request.method, headers: request.headers },
                (answer) => {
                    response.writeHead(answer.statusCode, answer.headers);
                    answer.pipe(response);
                });
            onward.on('error', () => response.destroy());
            onward.end();
        });
    });
    proxy.on('connect', (request, socket) => {
        pageRequests.push({ url: request.url, method: 'CONNECT', bytes: 0, content: false });
        socket.destroy();
    });
    await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
    const profile = mkdtempSync(join(tmpdir(), 'saw-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: CHROMIUM, userDataDir: profile,
        args: [...CHROMIUM_ARGS, '--autoplay-policy=user-gesture-required', `--proxy-server=http://127.0.0.1:${proxy.address().port}`,
            '--proxy-bypass-list=<-loopback>'],
    });
    try {
        checking('page');
        const page = await browser.newPage();
        await page.setViewport({ width: 1280, height: 900 });
        page.on('pageerror', (error) => check(false, `page error: ${error.message}`));
        page.on('console', (message) => {
            if (message.type() === 'error') check(false, `console error: ${message.text()}`);
        });
        // What the page hands to Web Audio, and what it starts there.
        await page.evaluateOnNewDocument(`(() => {
            window.handed = [];
            window.started = 0;
            const copy = AudioBuffer.prototype.copyToChannel;
            AudioBuffer.prototype.copyToChannel = function (data, channel, ...rest) {
                window.handed.push({ channel, rate: this.sampleRate, length: this.length, data: new Float32Array(data) });
                return copy.call(this, data, channel, ...rest);
            };
            const start = AudioBufferSourceNode.prototype.start;
            AudioBufferSourceNode.prototype.start = function (...args) {
                if (this.buffer && window.handed.length) ++window.started;
                return start.apply(this, args);
            };
        })()`);
        await page.goto(`${server.url}#ab=17&winkel=110&char=2`);
        await page.waitForSelector('html[data-ready]', { timeout: 15000 });
        const rate = await page.evaluate(() => window.sawPage.takes && new AudioContext().sampleRate);
        check([44100, 48000].includes(rate), `the page's AudioContext runs at ${rate} Hz`);

        // The choice, and the panel with its note.
        check(await page.$eval('#takes', (e) => e.hidden), 'the takes are hidden while the bursts are chosen');
        check((await page.$eval('#listenOwn', (e) => e.textContent)) === 'Eigene Aufnahmen', 'the choice is called "Eigene Aufnahmen"');
        await page.click('#listenOwn');
        check(await page.$eval('#listenOwn', (e) => e.getAttribute('aria-pressed') === 'true' && !document.getElementById('takes').hidden),
            'chosen, the own recordings show their panel');
        const note = await page.$eval('#takesPrivate', (e) => e.textContent);
        check(/verlassen dieses Gerät nicht/.test(note) && /nichts wird gespeichert/.test(note) && /Neuladen/.test(note),
            `next to the picker the page says that the files stay: '${note}'`);
        check(await page.$eval('#takesFile', (e) => e.type === 'file' && e.multiple && e.accept === 'audio/*' &&
            e.getAttribute('aria-describedby') === 'takesPrivate'), 'the picker takes several audio files and names the note');

        // Three takes at the page's rate: mono, stereo (mixed down by its mean) and a short one.
        const mono = wav('Geigen.wav', rate, [noise(rate * 2, 11)]);
        const stereo = wav('Celli links+rechts.wav', rate, [noise(rate * 2, 12, 0.6), noise(rate * 2, 13, 0.2)]);
        const short = wav('Solo.wav', rate, [noise(Math.round(rate * 0.7), 14, 0.9)]);
        const input = await page.$('#takesFile');
        await input.uploadFile(mono.path, stereo.path, short.path);
        await page.waitForFunction(() => document.querySelectorAll('#takesList li').length === 3, { timeout: 20000 }).catch(() => {});
        const listed = await page.$$eval('#takesList li .take-name', (names) => names.map((n) => n.textContent));
        check(JSON.stringify(listed) === JSON.stringify(['1. Geigen.wav', '2. Celli links+rechts.wav', '3. Solo.wav']),
            `the takes are listed in order: ${JSON.stringify(listed)}`);
        const spreadDegs = await page.evaluate(() => window.sawPage.takes.directions);
        check(JSON.stringify(spreadDegs) === '[-60,0,60]', `three takes start spread evenly from left to right: ${JSON.stringify(spreadDegs)}`);
        const markAt = () => page.$$eval('#takeMarks .take-mark', (marks) => marks.map((m) => {
            const [x, y] = m.getAttribute('transform').match(/-?[\d.]+/g).map(Number);
            return Math.round((Math.atan2(x - 273, 360 - y) * 180) / Math.PI);
        }));
        check(JSON.stringify(await markAt()) === '[-60,0,60]', `each mark stands at its take's direction: ${JSON.stringify(await markAt())}`);

        // Placed by each of the three ways: the first by typing, the second's slider by keys, the
        // third's mark dragged past the right end of its arc.
        await page.click('#takesList li:nth-child(1) input[type="number"]', { clickCount: 3 });
        await page.keyboard.type('-35');
        await page.keyboard.press('Enter');
        await page.focus('#takesList li:nth-child(2) input[type="range"]');
        for (let i = 0; i < 7; ++i) await page.keyboard.press('ArrowRight');
        await page.keyboard.press('ArrowLeft');
        await page.$eval('#scene', (e) => e.scrollIntoView({ block: 'center' }));
        const mark = await page.$('#takeMarks .take-mark:nth-of-type(3)');
        const box = await mark.boundingBox();
        const scene = await page.$eval('#scene', (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
        await page.mouse.down();
        await page.mouse.move(scene.x + scene.w, scene.y + scene.h * 0.95, { steps: 8 });
        await page.mouse.up();
        const placed = await page.evaluate(() => window.sawPage.takes.directions);
        check(JSON.stringify(placed) === '[-35,6,90]', `typed -35, six steps right, dragged to the far right: ${JSON.stringify(placed)}`);
        check(JSON.stringify(await markAt()) === JSON.stringify(placed), `the marks follow: ${JSON.stringify(await markAt())}`);
        const fields = await page.$$eval('#takesList li', (rows) => rows.map((r) => [r.querySelector('input[type="number"]').value,
            r.querySelector('input[type="range"]').value, r.querySelector('input[type="range"]').getAttribute('aria-valuetext')]));
        check(JSON.stringify(fields) === JSON.stringify([['-35', '-35', '35 Grad links'], ['6', '6', '6 Grad rechts'], ['90', '90', '90 Grad rechts']]),
            `field, slider and its spoken value agree: ${JSON.stringify(fields)}`);

        // Played: what Web Audio gets is planning's render of the same files, at the page's rate.
        const handedSum = () => page.evaluate(() => {
            const byChannel = [0, 1].map((c) => window.handed.find((h) => h.channel === c));
            return byChannel[0] && byChannel[1] ? { rate: byChannel[0].rate, left: [...byChannel[0].data], right: [...byChannel[1].data] } : null;
        });
        for (const [button, mode] of [['#listenSpeakers', 'loudspeakers'], ['#listenPhones', 'headphones']]) {
            await page.evaluate(() => { window.handed = []; window.started = 0; });
            await page.click(button);
            await page.waitForFunction(() => window.started > 0, { timeout: 30000 }).catch(() => {});
            const handed = await handedSum();
            const native = nativeTakes(17, 110, 2, mode, rate, [[mono.name, -35], [stereo.name, 6], [short.name, 90]]);
            check(handed !== null && handed.rate === rate, `${mode}: a buffer at ${rate} Hz is handed to Web Audio (${handed && handed.rate})`);
            if (handed) {
                const differ = differing(Float32Array.from(handed.left), Float32Array.from(handed.right), native);
                check(differ === 0, `${mode}: the samples handed to Web Audio are planning's render (${differ < 0 ? 'lengths differ' : `${differ} frames differ`})`);
            }
            check((await page.evaluate(() => window.started)) === 1, `${mode}: the render is started in Web Audio`);
        }
        await page.click('#listenStop');

        // A take moved while it plays is heard where it now is.
        await page.evaluate(() => { window.handed = []; window.started = 0; });
        await page.click('#listenSpeakers');
        await page.waitForFunction(() => window.started > 0, { timeout: 30000 }).catch(() => {});
        await page.evaluate(() => { window.handed = []; window.started = 0; });
        await page.focus('#takesList li:nth-child(3) input[type="range"]');
        await page.keyboard.press('Home');
        await page.waitForFunction(() => window.started > 0, { timeout: 30000 }).catch(() => {});
        {
            const handed = await handedSum();
            const native = nativeTakes(17, 110, 2, 'loudspeakers', rate, [[mono.name, -35], [stereo.name, 6], [short.name, -90]]);
            check(handed !== null && differing(Float32Array.from(handed.left), Float32Array.from(handed.right), native) === 0,
                'a take moved while playing plays again from its new direction');
        }
        await page.click('#listenStop');

        // Removed: the others keep their places, the list its order.
        await page.click('#takesList li:nth-child(2) .take-remove');
        check(JSON.stringify(await page.evaluate(() => window.sawPage.takes.directions)) === '[-35,-90]' &&
            (await page.$$eval('#takeMarks .take-mark', (m) => m.length)) === 2,
            `removing the second take leaves the others where they were: ${JSON.stringify(await page.evaluate(() => window.sawPage.takes.directions))}`);
        check((await page.evaluate(() => document.activeElement.classList.contains('take-remove'))), 'the focus stays in the list after a removal');

        const violations = await seriousViolations(page);
        check(violations.length === 0, `axe with takes in the list: ${violations.join('; ')}`);

        // What cannot be a take: refused in planning's words, naming the file; the rest is taken.
        checking('refusals');
        const many = Array.from({ length: 15 }, (_, i) => wav(`t${i + 1}.wav`, rate, [noise(2000, 20 + i)]).path);
        await input.uploadFile(join(work, 'notes.txt'), empty.path, ...many);
        await page.waitForFunction(() => !document.getElementById('takesRefused').hidden, { timeout: 30000 }).catch(() => {});
        const refused = await page.$eval('#takesRefused', (e) => e.textContent);
        // A WAV without frames the browser does not decode: the page cannot tell it from another
        // file it cannot read.
        check(refused === "'notes.txt' ist keine lesbare Audiodatei (WAV, FLAC, Ogg Vorbis, AIFF …) " +
            "'empty.wav' ist keine lesbare Audiodatei (WAV, FLAC, Ogg Vorbis, AIFF …) 17 Aufnahmen: höchstens 16 klingen zugleich",
            `not sound, empty and the 17th take are refused: '${refused}'`);
        check((await page.$$eval('#takesList li', (rows) => rows.length)) === 16, 'sixteen takes are in the list');
        const sixteen = await page.evaluate(() => window.sawPage.takes.directions);
        check(sixteen[0] === -35 && sixteen[1] === -90 && sixteen.slice(2).every((d, i) => i === 0 || d > sixteen[i + 1]),
            `moved takes keep their directions, new ones spread from left to right: ${JSON.stringify(sixteen)}`);

        // English: the choice, the note, the list and the refusals in English.
        checking('english');
        await page.click('button[data-language="en"]');
        const english = await page.evaluate(() => ({
            own: document.getElementById('listenOwn').textContent,
            bursts: document.getElementById('listenBursts').textContent,
            note: document.getElementById('takesPrivate').textContent,
            pick: document.querySelector('label[for="takesFile"]').textContent,
            remove: document.querySelector('#takesList .take-remove').textContent,
            removeName: document.querySelector('#takesList .take-remove').getAttribute('aria-label'),
            direction: document.querySelector('#takesList input[type="range"]').getAttribute('aria-label'),
            spoken: document.querySelector('#takesList input[type="range"]').getAttribute('aria-valuetext'),
        }));
        check(english.own === 'Own recordings' && english.bursts === 'Noise bursts' && /never leave this device/.test(english.note) &&
            /^Add takes/.test(english.pick) && english.remove === 'Remove' && english.removeName === 'Remove Geigen.wav' &&
            english.direction === 'Direction of Geigen.wav' && english.spoken === '35 degrees left', `English: ${JSON.stringify(english)}`);
        await input.uploadFile(join(work, 'notes.txt'));
        await page.waitForFunction(() => !document.getElementById('takesRefused').hidden, { timeout: 10000 }).catch(() => {});
        check((await page.$eval('#takesRefused', (e) => e.textContent)) ===
            "'notes.txt' is not a sound file that can be read (WAV, FLAC, Ogg Vorbis, AIFF, ...)",
            `English refusal: '${await page.$eval('#takesRefused', (e) => e.textContent)}'`);
        await page.click('button[data-language="de"]');

        // A long render: the page takes keys and draws frames while the worker mixes, shows how far
        // it is, and can be cancelled.
        checking('long render');
        await page.goto('about:blank');
        await page.goto(`${server.url}#ab=17&winkel=110&char=2`);
        await page.waitForSelector('html[data-ready]', { timeout: 15000 });
        check((await page.evaluate(() => window.sawPage.takes.count)) === 0, 'a reload forgets the takes');
        await page.click('#listenOwn');
        const longTakes = [0, 1, 2, 3].map((i) => wav(`lang${i}.wav`, rate, [noise(rate * 150, 40 + i, 0.4)]).path);
        await (await page.$('#takesFile')).uploadFile(...longTakes);
        await page.waitForFunction(() => window.sawPage.takes.count === 4, { timeout: 120000 }).catch(() => {});
        await page.evaluate(() => {
            window.keys = 0;
            window.frames = 0;
            window.shown = new Set();
            document.addEventListener('keydown', () => ++window.keys);
            const tick = () => {
                ++window.frames;
                const bar = document.getElementById('takesBar');
                if (!document.getElementById('takesProgress').hidden) window.shown.add(bar.value);
                requestAnimationFrame(tick);
            };
            requestAnimationFrame(tick);
            window.handed = [];
            window.started = 0;
        });
        await page.click('#listenPhones');
        // While the worker renders: keys are handled and frames drawn between the first and the last
        // progress the page shows.
        let keysSent = 0;
        let whileRendering = true;
        for (let i = 0; i < 5 && whileRendering; ++i) {
            await page.keyboard.press('Shift');
            ++keysSent;
            whileRendering = await page.evaluate(() => window.sawPage.takes.rendering);
        }
        const during = await page.evaluate(() => ({ keys: window.keys, frames: window.frames, rendering: window.sawPage.takes.rendering }));
        check(during.rendering && during.keys === keysSent && keysSent === 5,
            `the page handles every key while the render runs: ${during.keys} of ${keysSent} keys, still rendering: ${during.rendering}`);
        await page.waitForFunction(() => window.started > 0, { timeout: 240000 }).catch(() => {});
        const after = await page.evaluate(() => ({ frames: window.frames, shown: [...window.shown].sort((a, b) => a - b), hidden: document.getElementById('takesProgress').hidden }));
        check(after.frames > during.frames && after.shown.length >= 3 && after.hidden,
            `frames are drawn and the progress rises while it renders, then goes: ${after.frames} frames, shown ${JSON.stringify(after.shown)}`);
        await page.click('#listenStop');
        // Cancelled while it renders: nothing is handed, the progress goes, and the next render plays.
        await page.evaluate(() => { window.handed = []; window.started = 0; window.shown = new Set(); });
        await page.click('#listenSpeakers');
        await page.waitForFunction(() => window.shown.size > 1, { timeout: 60000 }).catch(() => {});
        await page.click('#takesCancel');
        const cancelled = await page.evaluate(() => ({ rendering: window.sawPage.takes.rendering, hidden: document.getElementById('takesProgress').hidden }));
        await new Promise((resolve) => setTimeout(resolve, 1500));
        check(!cancelled.rendering && cancelled.hidden && (await page.evaluate(() => window.handed.length)) === 0,
            `cancelled, the render stops and hands nothing: ${JSON.stringify(cancelled)}, ${await page.evaluate(() => window.handed.length)} handed`);
        await page.evaluate(() => { window.handed = []; window.started = 0; });
        await page.click('#listenSpeakers');
        await page.waitForFunction(() => window.started > 0, { timeout: 240000 }).catch(() => {});
        check((await page.evaluate(() => window.started)) === 1, 'after a cancel the next render plays');
        await page.click('#listenStop');

        // Nothing of the takes is kept: the caches hold the page's own files, no other storage.
        checking('privacy');
        const kept = await page.evaluate(async () => {
            const cached = [];
            for (const name of await caches.keys()) {
                for (const request of await (await caches.open(name)).keys()) cached.push(new URL(request.url).pathname);
            }
            return { cached, local: Object.keys(localStorage), session: Object.keys(sessionStorage),
                databases: (await indexedDB.databases()).map((d) => d.name) };
        });
        // The service worker's cache: the page's files and its own mark of an installed build.
        check(kept.cached.every((path) => siteFiles.has(path.slice(1)) || path === '/.installed') && kept.local.every((key) => key === 'saw-language') &&
            kept.session.length === 0 && kept.databases.length === 0, `only the page's own files are kept: ${JSON.stringify(kept)}`);
        // Offline, from the service worker's cache: the worker and its module come from there too.
        checking('offline');
        await server.stop();
        await page.reload();
        await page.waitForSelector('html[data-ready]', { timeout: 15000 }).catch(() => {});
        await page.click('#listenOwn');
        await (await page.$('#takesFile')).uploadFile(mono.path);
        await page.waitForFunction(() => window.sawPage.takes.count === 1, { timeout: 20000 }).catch(() => {});
        await page.evaluate(() => { window.handed = []; window.started = 0; });
        await page.click('#listenSpeakers');
        await page.waitForFunction(() => window.started > 0, { timeout: 30000 }).catch(() => {});
        check((await page.evaluate(() => window.started)) === 1, 'offline, a take picked is rendered in the worker and played');
        check(pageRequests.some((r) => /mixworker\.js/.test(r.url)) && pageRequests.filter((r) => /saw\.wasm/.test(r.url)).length >= 2,
            'the worker and the module it loads are among the requests watched');
    } finally {
        await browser.close();
        await server.stop();
        proxy.close();
        rmSync(profile, { recursive: true, force: true });
    }
    // Every request, from the page and from its workers, as the proxy and as the server saw them:
    // the page's own files, asked for with GET and nothing sent along. A request of web content
    // names where it comes from (Referer, Origin or Sec-Fetch-*); those without are Chromium's own
    // (its component and clock updates, sign-in, which it tries even so), tunnels whose content the
    // proxy cannot see, and none of them goes to the page's server.
    const fromContent = pageRequests.filter((r) => r.content || r.url.startsWith(server.url));
    const foreign = fromContent.filter((r) => !r.url.startsWith(server.url) || r.method !== 'GET' || r.bytes !== 0 ||
        !siteFiles.has(new URL(r.url).pathname.slice(1)));
    check(fromContent.length > 0 && foreign.length === 0, `the page asked only for its own files: ${JSON.stringify(foreign.slice(0, 5))}`);
    const browsers = [...new Set(pageRequests.filter((r) => !fromContent.includes(r)).map((r) => `${r.method} ${new URL(r.method === 'CONNECT' ? `https://${r.url}` : r.url).host}`))];
    const served = server.requests.filter((r) => r.method !== 'GET' || !siteFiles.has(new URL(r.url, server.url).pathname.slice(1)));
    check(server.requests.some((r) => /saw\.wasm/.test(r.url)) && served.length === 0,
        `the server was asked only for the page's files: ${JSON.stringify(served.slice(0, 5))}`);
    console.log(`in the browser: ${fromContent.length} requests of the page and its workers, ${server.requests.length} served; ` +
        `Chromium's own: ${browsers.join(', ') || 'none'}`);
} finally {
    rmSync(work, { recursive: true, force: true });
}
finish();
