// Listening on the page. First in Node: the module renders every sample as the native program does,
// for a table of pairs in both modes, at 44.1 and at 48 kHz. Then in Chromium (headless, on a phone): a tap on "Lautsprecher"
// or "Kopfhörer" hands the module's render to Web Audio, sample for sample; the mark on the orchestra
// and on the curve follows the sounding source from left to right; nothing is announced during the
// row until "Welche Quelle klingt?" asks; "Anhalten" stops and takes the marks away.
//
//   node listen.mjs SITE_DIR WEB_REFERENCE
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { check, CHECKSUM, checksum, finish } from './checks.mjs';
import { CHROMIUM, CHROMIUM_ARGS, serve } from './serve.mjs';

const [siteDir, reference] = process.argv.slice(2);


// 1. Native against the module, bit for bit.
const modelSource = readFileSync(join(siteDir, 'model.js'), 'utf8');
const { loadModel } = await import('data:text/javascript;base64,' + Buffer.from(modelSource).toString('base64'));
const model = await loadModel(readFileSync(join(siteDir, 'saw.wasm')));
const PAIRS = [[17, 110, 2], [65, 0, 0], [0, 90, 4], [0, 180, 4], [30, 90, 3], [300, 0, 1]];
const RATES = [44100, 48000];
const nativeSums = new Map();
for (const rate of RATES) {
    for (const [ab, alpha, p] of PAIRS) {
        for (const mode of ['loudspeakers', 'headphones']) {
            const bytes = execFileSync(reference, ['listen', `${ab}`, `${alpha}`, `${p}`, mode, `${rate}`], { maxBuffer: 1 << 26 });
            const native = new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
            const web = model.render(ab, alpha, p, mode, [], rate);
            let differ = web.left.length * 2 === native.length ? 0 : -1;
            for (let n = 0; differ >= 0 && n < web.left.length; ++n) {
                if (Object.is(web.left[n], native[2 * n]) === false || Object.is(web.right[n], native[2 * n + 1]) === false) ++differ;
            }
            check(differ === 0, `${ab} cm, ${alpha}°, pattern ${p}, ${mode}, ${rate} Hz: ${differ < 0 ? 'lengths differ' : `${differ} frames differ`}`);
            check(web.rate === rate && web.segmentFrames * 1000 === rate * 650 && web.left.length === 13 * web.segmentFrames,
                `${mode} at ${rate} Hz: the module names its rate (${web.rate}) and 0.65 s per source (${web.segmentFrames} frames)`);
            nativeSums.set(`${ab},${alpha},${p},${mode},${rate}`, checksum(web.left, web.right));
        }
    }
}
// A rate the module does not render at gives 44.1 kHz's row.
const odd = model.render(17, 110, 2, 'loudspeakers', [], 22050);
check(odd.rate === 44100 && checksum(odd.left, odd.right) === nativeSums.get('17,110,2,loudspeakers,44100'),
    `a render asked for at 22050 Hz is the 44.1 kHz one (${odd.rate} Hz)`);
console.log(`module against native: ${PAIRS.length * 2 * RATES.length} renders compared`);

// 2. In the browser.
const profile = mkdtempSync(join(tmpdir(), 'saw-chromium-'));
const browser = await puppeteer.launch({ executablePath: CHROMIUM, args: [...CHROMIUM_ARGS, '--autoplay-policy=user-gesture-required'], userDataDir: profile });
const server = await serve(siteDir);
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    page.on('pageerror', (error) => check(false, `page error: ${error.message}`));
    // What the page hands to Web Audio, and every text the live region takes.
    await page.evaluateOnNewDocument(`(() => {
        window.handed = [];
        const copy = AudioBuffer.prototype.copyToChannel;
        AudioBuffer.prototype.copyToChannel = function (data, channel, ...rest) {
            window.handed.push({ channel, rate: this.sampleRate, length: this.length, data: new Float32Array(data) });
            return copy.call(this, data, channel, ...rest);
        };
        window.said = [];
        document.addEventListener('DOMContentLoaded', () => {
            const region = document.getElementById('announce');
            new MutationObserver(() => {
                if (region.textContent) window.said.push(region.textContent);
            }).observe(region, { subtree: true, childList: true, characterData: true });
        });
    })()`);
    await page.goto(`${server.url}#ab=17&winkel=110&char=2`);
    await page.waitForSelector('html[data-ready]', { timeout: 15000 });
    check((await page.$eval('#listenCredit', (e) => e.textContent)).includes('Bill Gardner und Keith Martin, MIT Media Lab, 1994'),
        'the page names the authors of the head responses');

    for (const [button, mode] of [['#listenSpeakers', 'loudspeakers'], ['#listenPhones', 'headphones']]) {
        await page.evaluate(() => { window.handed = []; window.said = []; });
        await page.tap(button);
        const handed = await page.evaluate(`(() => {
            const byChannel = [0, 1].map((c) => window.handed.find((h) => h.channel === c));
            if (!byChannel[0] || !byChannel[1]) return null;
            return { rate: byChannel[0].rate, length: byChannel[0].length, sum: (${CHECKSUM})(byChannel[0].data, byChannel[1].data) };
        })()`);
        check(handed !== null, `${mode}: a tap hands a buffer to Web Audio`);
        if (handed) {
            check(RATES.includes(handed.rate) && handed.length === (13 * handed.rate * 650) / 1000,
                `${mode}: buffer of ${handed.length} frames at ${handed.rate} Hz`);
            check(handed.sum === nativeSums.get(`17,110,2,${mode},${handed.rate}`), `${mode}: the samples handed to Web Audio are the native render`);
        }
        // The mark follows the row from left to right.
        // The scene draws it as a dot in its direction from the pair's apex at (273, 360).
        const seen = [];
        const drawnAt = [];
        const until = Date.now() + 2500;
        while (Date.now() < until) {
            const [now, dot] = await page.evaluate(() => {
                const circle = document.querySelector('#scene circle.source');
                const shown = getComputedStyle(circle).visibility === 'visible';
                const direction = Math.atan2(circle.cx.baseVal.value - 273, 360 - circle.cy.baseVal.value) * 180 / Math.PI;
                return [window.sawPage.sounding, shown ? Math.round(direction) : null];
            });
            if (now !== null && seen[seen.length - 1] !== now) seen.push(now);
            if (now !== null && dot !== now) drawnAt.push([now, dot]);
            await new Promise((resolve) => setTimeout(resolve, 40));
        }
        check(seen.length >= 2 && seen[0] === -90 && seen.every((s, i) => i === 0 || s > seen[i - 1]),
            `${mode}: the sounding source goes from left to right: ${JSON.stringify(seen)}`);
        check(drawnAt.length === 0, `${mode}: the scene's dot is where the source sounds (sounding, drawn): ${JSON.stringify(drawnAt)}`);
        const curveMark = await page.$$eval('#curve .sounding circle', (c) => c.length);
        check(curveMark === 1, `${mode}: the curve marks the sounding source (${curveMark} marks)`);
        check((await page.evaluate(() => window.said.length)) === 0, `${mode}: nothing said while the row plays unasked`);
        await page.tap('#listenWhich');
        await page.waitForFunction(() => window.said.length > 0, { timeout: 3000 }).catch(() => {});
        const said = await page.evaluate(() => window.said);
        check(said.length === 1 && /^Quelle bei \d+° (links|rechts)\.$|^Quelle bei 0°\.$/.test(said[0]),
            `${mode}: asked, the page says which source sounds: ${JSON.stringify(said)}`);
        await page.tap('#listenStop');
        await page.waitForFunction(() => window.sawPage.sounding === null, { timeout: 3000 }).catch(() => {});
        check((await page.evaluate(() => window.sawPage.sounding)) === null &&
              (await page.$$eval('#curve .sounding circle', (c) => c.length)) === 0 &&
              (await page.$$eval('#scene .source', (s) => s.filter((e) => getComputedStyle(e).visibility === 'visible').length)) === 0,
              `${mode}: Anhalten takes the marks away`);
    }
    // Figures for the performance notes (not held to a bound here): the render in the page, and a
    // tap's handler from the event to the row started in Web Audio.
    const figures = await page.evaluate(() => {
        const m = window.sawPage.model;
        const state = window.sawPage.state;
        const time = (what) => {
            const runs = [];
            for (let i = 0; i < 5; ++i) {
                const t0 = performance.now();
                what();
                runs.push(performance.now() - t0);
            }
            return runs.sort((a, b) => a - b)[2];
        };
        const seconds = (13 * 28665) / 44100;
        const speakers = time(() => m.render(state.ab, state.winkel, state.char, 'loudspeakers'));
        const phones = time(() => m.render(state.ab, state.winkel, state.char, 'headphones'));
        const tap = time(() => document.getElementById('listenSpeakers').click());
        document.getElementById('listenStop').click();
        return { speakers, phones, tap, seconds };
    });
    console.log(`in the browser: loudspeakers ${figures.speakers.toFixed(1)} ms (${(figures.seconds * 1000 / figures.speakers).toFixed(0)}x real time), ` +
        `headphones ${figures.phones.toFixed(1)} ms (${(figures.seconds * 1000 / figures.phones).toFixed(0)}x), ` +
        `tap to the row started ${figures.tap.toFixed(1)} ms (medians of 5)`);

    // The row is rendered at the rate the page's AudioContext runs at, where the module has it; at any
    // other rate the page hands 48 kHz to Web Audio, which resamples.
    for (const [device, wanted] of [[44100, 44100], [48000, 48000], [22050, 48000]]) {
        const other = await browser.newPage();
        other.on('pageerror', (error) => check(false, `page error at ${device} Hz: ${error.message}`));
        await other.evaluateOnNewDocument(`(() => {
            const Original = window.AudioContext;
            window.AudioContext = class extends Original {
                constructor(options) { super({ ...options, sampleRate: ${device} }); }
            };
            window.handed = [];
            const copy = AudioBuffer.prototype.copyToChannel;
            AudioBuffer.prototype.copyToChannel = function (data, channel, ...rest) {
                window.handed.push({ channel, rate: this.sampleRate, data: new Float32Array(data) });
                return copy.call(this, data, channel, ...rest);
            };
        })()`);
        await other.goto(`${server.url}#ab=17&winkel=110&char=2`);
        await other.waitForSelector('html[data-ready]', { timeout: 15000 });
        // Brought into view first: a click while the page still scrolls to it can miss.
        await other.$eval('#listenPhones', (button) => button.scrollIntoView({ block: 'center' }));
        await other.click('#listenPhones');
        await other.waitForFunction(() => window.handed.length >= 2, { timeout: 10000 }).catch(() => {});
        const handed = await other.evaluate(`(() => {
            const byChannel = [0, 1].map((c) => window.handed.find((h) => h.channel === c));
            if (!byChannel[0] || !byChannel[1]) return null;
            return { rate: byChannel[0].rate, sum: (${CHECKSUM})(byChannel[0].data, byChannel[1].data) };
        })()`);
        check(handed !== null && handed.rate === wanted && handed.sum === nativeSums.get(`17,110,2,headphones,${wanted}`),
            `an AudioContext at ${device} Hz gets the native headphone row at ${wanted} Hz: ${JSON.stringify(handed && handed.rate)}, ` +
            `${await other.evaluate(() => window.handed.length)} channels handed`);
        await other.click('#listenStop');
        await other.close();
    }
} finally {
    await browser.close();
    await server.stop();
    rmSync(profile, { recursive: true, force: true });
}
finish();
