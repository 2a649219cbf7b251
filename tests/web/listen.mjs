// Listening on the page. First in Node: the module renders every sample as the native program does,
// for a table of pairs in both modes. Then in Chromium (headless, on a phone): a tap on "Lautsprecher"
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
import { check, finish } from './checks.mjs';
import { CHROMIUM, CHROMIUM_ARGS, serve } from './serve.mjs';

const [siteDir, reference] = process.argv.slice(2);

// A checksum of the float bits, the same in Node and in the page.
const CHECKSUM = `(left, right) => {
    let h = 2166136261;
    for (const channel of [left, right]) {
        const bits = new Uint32Array(channel.buffer, channel.byteOffset, channel.length);
        for (let i = 0; i < bits.length; ++i) h = Math.imul(h ^ bits[i], 16777619) >>> 0;
    }
    return h;
}`;
const checksum = eval(CHECKSUM); // eslint-disable-line no-eval

// 1. Native against the module, bit for bit.
const modelSource = readFileSync(join(siteDir, 'model.js'), 'utf8');
const { loadModel } = await import('data:text/javascript;base64,' + Buffer.from(modelSource).toString('base64'));
const model = await loadModel(readFileSync(join(siteDir, 'saw.wasm')));
const PAIRS = [[17, 110, 2], [65, 0, 0], [0, 90, 4], [0, 180, 4], [30, 90, 3], [300, 0, 1]];
const nativeSums = new Map();
for (const [ab, alpha, p] of PAIRS) {
    for (const mode of ['loudspeakers', 'headphones']) {
        const bytes = execFileSync(reference, ['listen', `${ab}`, `${alpha}`, `${p}`, mode], { maxBuffer: 1 << 26 });
        const native = new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
        const web = model.render(ab, alpha, p, mode);
        let differ = web.left.length * 2 === native.length ? 0 : -1;
        for (let n = 0; differ >= 0 && n < web.left.length; ++n) {
            if (Object.is(web.left[n], native[2 * n]) === false || Object.is(web.right[n], native[2 * n + 1]) === false) ++differ;
        }
        check(differ === 0, `${ab} cm, ${alpha}°, pattern ${p}, ${mode}: ${differ < 0 ? 'lengths differ' : `${differ} frames differ`}`);
        nativeSums.set(`${ab},${alpha},${p},${mode}`, checksum(web.left, web.right));
    }
}
console.log(`module against native: ${PAIRS.length * 2} renders compared`);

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
            check(handed.rate === 44100 && handed.length === 13 * 28665, `${mode}: buffer of ${handed.length} frames at ${handed.rate} Hz`);
            check(handed.sum === nativeSums.get(`17,110,2,${mode}`), `${mode}: the samples handed to Web Audio are the native render`);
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
} finally {
    await browser.close();
    await server.stop();
    rmSync(profile, { recursive: true, force: true });
}
finish();
