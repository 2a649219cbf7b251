// The web page's figures, measured in Chromium (Debian's, headless) against the built site served
// with gzip from 127.0.0.1:
//   - bytes sent on a first visit, headers included, until the page is fully offline-ready (the
//     service worker has fetched or revalidated every file);
//   - time from navigation to the frame that shows the first angles, on a first visit and on a
//     visit served by the service worker (median of 11 visits each);
//   - one change (a key step of the spacing slider) from the input event to the frame after it,
//     over 1,000 changes, one at a time, on the phone (360 x 740, pixel ratio 3): measured by the page (the input
//     event's time stamp to a task queued from the next animation frame) and counted by the
//     browser's Event Timing (key steps that took 16 ms or more to their next paint).
//   - the floor of that change: the same key steps on a slider that nothing listens to;
//   - the same change from the input event to the presentation of its frame, as the browser's trace
//     times it (300 steps);
//   - both again with the CPU slowed down four times (Chromium's throttling), as a slow phone;
//   - at that speed, the same change with a pair kept for comparison beside the change without one,
//     in the same run: blocks of 400 steps taken in turn (without, with, three times each), so that
//     the machine's drift falls on both alike; their 95th percentiles and what the comparison adds;
//   - the stage question's offer for one pattern (what a change of pattern asks of the module), at
//     normal speed and slowed down four times;
//   - own takes through the pair in the page's worker (mixworker.js, as the page runs them): 1, 4 and
//     16 takes of 60 s of noise at 44.1 kHz, ORTF, loudspeakers, from the message that hands them
//     over to the rendered row back on the page's thread, as a factor over real time (median of 3).
//
//   node bench/web_figures.mjs SITE_DIR OUT.json
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const testsWeb = join(here, '..', 'tests', 'web');
const require = createRequire(join(testsWeb, 'package.json'));
const puppeteer = (await import(pathToFileURL(require.resolve('puppeteer-core')))).default;
const { CHROMIUM, CHROMIUM_ARGS, serve } = await import(pathToFileURL(join(testsWeb, 'serve.mjs')));

const [siteDir, outFile] = process.argv.slice(2);
const PHONE = { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];
const round = (value, digits = 2) => Number(value.toFixed(digits));

// 1,000 key steps on a slider, across its whole range and back so every step moves it: the time of
// each from its input event's time stamp to a task queued from the next animation frame, the time
// until the page's handlers were done, and the steps Event Timing saw take 16 ms or more.
async function changes(page, selector, count = 1000) {
    // From the slider's start, as the steps below assume.
    await page.focus(selector);
    await page.keyboard.press('Home');
    await new Promise((resolve) => setTimeout(resolve, 500));
    await page.evaluate((selector) => {
        window.sawChanges = [];
        window.sawHandled = [];
        window.sawSlowInputs = [];
        window.sawObserver?.disconnect();
        window.sawObserver = new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) {
                if (entry.name === 'keydown' || entry.name === 'input') window.sawSlowInputs.push([entry.name, entry.duration]);
            }
        });
        window.sawObserver.observe({ type: 'event', durationThreshold: 16, buffered: false });
        // One listener at a time: a slider measured again drops the last run's.
        window.sawListened?.[0].removeEventListener('input', window.sawListened[1]);
        const listener = (event) => {
            const start = event.timeStamp;
            window.sawHandled.push(performance.now() - start);
            requestAnimationFrame(() => {
                const channel = new MessageChannel();
                channel.port1.onmessage = () => {
                    window.sawChanges.push(performance.now() - start);
                    window.sawNotify?.();
                };
                channel.port2.postMessage(0);
            });
        };
        window.sawListened = [document.querySelector(selector), listener];
        document.querySelector(selector).addEventListener('input', listener);
    }, selector);
    await page.focus(selector);
    // One change at a time: the next key step once the last one's frame is done, after a random
    // part of a frame, so that the steps meet every phase of the frame clock. Sent back to back
    // instead, several steps would queue up inside one frame and each would wait for the others.
    for (let i = 0, value = 0, step = 1; i < count; ++i) {
        if (value + step < 0 || value + step > 300) step = -step;
        value += step;
        await page.keyboard.press(step > 0 ? 'ArrowRight' : 'ArrowLeft');
        // Told by the measurement itself, not found by polling: a timer every millisecond would
        // compete with the very frame being timed, and more so the longer that frame takes.
        await page.evaluate((count, delay) => new Promise((resolve) => {
            const next = () => {
                window.sawNotify = null;
                setTimeout(resolve, delay);
            };
            if (window.sawChanges.length >= count) next();
            else window.sawNotify = next;
        }), i + 1, Math.random() * (1000 / 60));
    }
    await page.waitForFunction((count) => window.sawChanges.length >= count, { timeout: 20000 }, count);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const { changed, handled, slow } = await page.evaluate(() => ({ changed: window.sawChanges, handled: window.sawHandled, slow: window.sawSlowInputs }));
    return {
        changes: changed.length,
        times: changed,
        handlerTimes: handled,
        medianMs: round(median(changed)),
        p95Ms: round(quantile(changed, 0.95)),
        maxMs: round(Math.max(...changed)),
        keyStepsOver16MsByEventTiming: slow.filter(([name]) => name === 'keydown').length,
        longestEventTimingMs: slow.length ? Math.max(...slow.map(([, d]) => d)) : 0,
        handlerMedianMs: round(median(handled)),
        handlerP95Ms: round(quantile(handled, 0.95)),
        targetMs: round(1000 / 60),
    };
}

// The same key steps timed by the browser itself, from the input event to the presentation of the
// frame that shows its change (the EventLatency slices of Chromium's trace, in microseconds): 300
// steps, one at a time as above. The idle slider gives no such slice, so this figure has no floor.
async function presented(page, client, selector) {
    await page.focus(selector);
    await page.keyboard.press('Home');
    await new Promise((resolve) => setTimeout(resolve, 500));
    const events = [];
    const collected = (message) => events.push(...message.value);
    client.on('Tracing.dataCollected', collected);
    const complete = new Promise((resolve) => client.once('Tracing.tracingComplete', resolve));
    await client.send('Tracing.start', { traceConfig: { includedCategories: ['input'] }, transferMode: 'ReportEvents' });
    for (let i = 0; i < 300; ++i) {
        await page.keyboard.press('ArrowRight');
        await page.evaluate((delay) => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, delay))), Math.random() * (1000 / 60));
    }
    await new Promise((resolve) => setTimeout(resolve, 500));
    await client.send('Tracing.end');
    await complete;
    client.off('Tracing.dataCollected', collected);
    const begun = new Map();
    const latencies = [];
    for (const event of events.filter((e) => e.name === 'EventLatency')) {
        const key = JSON.stringify(event.id2 ?? event.id);
        if (event.ph === 'b') begun.set(key, [event.ts, event.args?.event_latency?.event_type ?? event.args?.data?.type]);
        else if (event.ph === 'e' && begun.has(key)) {
            const [start, type] = begun.get(key);
            begun.delete(key);
            if (type === 'KEY_PRESSED') latencies.push((event.ts - start) / 1000);
        }
    }
    if (latencies.length === 0) return { presented: 0 };
    return {
        presented: latencies.length,
        medianMs: round(median(latencies)),
        p95Ms: round(quantile(latencies, 0.95)),
        overOneFrame: latencies.filter((ms) => ms > 1000 / 60).length,
    };
}

const profile = mkdtempSync(join(tmpdir(), 'saw-bench-'));
const browser = await puppeteer.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS, userDataDir: profile });
const figures = { site: {}, firstVisit: {}, firstAngles: {}, change: {} };
try {
    // The site's files, raw and as gzip sends the compressible ones.
    let raw = 0;
    let compressed = 0;
    for (const file of readdirSync(siteDir)) {
        const bytes = readFileSync(join(siteDir, file));
        raw += bytes.length;
        compressed += /\.(html|js|css|wasm|webmanifest)$/.test(file) ? gzipSync(bytes, { level: 9 }).length : bytes.length;
    }
    figures.site = { files: readdirSync(siteDir).length, rawBytes: raw, sentBytes: compressed };

    const offlineReady = (page) => page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
            await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
        }
    });
    const firstFrame = (page) => page.evaluate(() => new Promise((resolve) => {
        const look = () => {
            const mark = performance.getEntriesByName('saw-first-frame')[0];
            if (mark) resolve(mark.startTime);
            else setTimeout(look, 5);
        };
        look();
    }));

    // First visits, each in a fresh profile context; then visits answered by the service worker.
    const cold = [];
    const warm = [];
    let visitBytes = 0;
    for (let i = 0; i < (process.env.SAW_VISITS ? Number(process.env.SAW_VISITS) : 11); ++i) {
        const server = await serve(siteDir);
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport(PHONE);
        await page.goto(server.url);
        cold.push(await firstFrame(page));
        await offlineReady(page);
        await page.waitForNetworkIdle({ idleTime: 300 });
        if (i === 0) visitBytes = server.bytesSent();
        await page.goto('about:blank');
        await page.goto(server.url);
        warm.push(await firstFrame(page));
        await context.close();
        await server.stop();
    }
    figures.firstVisit = { bytes: visitBytes, targetBytes: 300 * 1024 };
    figures.firstAngles = { firstVisitMs: round(median(cold)), serviceWorkerMs: round(median(warm)), visits: cold.length };

    // 1,000 changes from the keyboard: each key step is a trusted input event; the time from its
    // timestamp to a task queued from the next animation frame is the change until its frame.
    const server = await serve(siteDir);
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(PHONE);
    await page.goto(`${server.url}#ab=0&winkel=110&char=2`);
    await page.waitForSelector('html[data-ready]');
    // The floor: the same key steps on a slider of the same size that nothing listens to, so only
    // the browser's own work (the event, the slider's repaint, the wait for the frame) remains.
    await page.evaluate(() => {
        const idle = document.createElement('input');
        Object.assign(idle, { type: 'range', id: 'idleRange', min: 0, max: 300, value: 0 });
        idle.style.width = `${document.getElementById('abRange').getBoundingClientRect().width}px`;
        document.getElementById('abRange').after(idle);
    });
    const offers = () => page.evaluate(() => {
        const times = [];
        for (let i = 0; i < 100; ++i) {
            const start = performance.now();
            window.sawPage.model.stageOffer(12 + i / 10, 8, i % 5);
            times.push(performance.now() - start);
        }
        return times;
    });
    figures.stageOffer = { medianMs: round(median(await offers()), 3) };
    figures.change = await changes(page, '#abRange');
    figures.floor = await changes(page, '#idleRange');
    const client = await page.createCDPSession();
    figures.presented = await presented(page, client, '#abRange');
    await client.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    figures.stageOffer.at4xMedianMs = round(median(await offers()), 3);
    figures.changeAt4x = await changes(page, '#abRange');
    // The comparison's cost: the kept pair is ORTF, the slider sets the other one.
    const pooled = { without: [], with: [] };
    const handlers = { without: [], with: [] };
    for (let round = 0; round < 3; ++round) {
        for (const kind of ['without', 'with']) {
            await page.evaluate((hash) => { location.hash = hash; },
                kind === 'with' ? '#ab=0&winkel=110&char=2&ab2=17&winkel2=110&char2=2' : '#ab=0&winkel=110&char=2');
            await new Promise((resolve) => setTimeout(resolve, 500));
            const block = await changes(page, '#abRange', 400);
            pooled[kind].push(...block.times);
            handlers[kind].push(...block.handlerTimes);
        }
    }
    const p95 = { without: quantile(pooled.without, 0.95), with: quantile(pooled.with, 0.95) };
    figures.comparisonAt4x = {
        steps: pooled.with.length,
        medianWithoutMs: round(median(pooled.without)),
        medianWithMs: round(median(pooled.with)),
        p95WithoutMs: round(p95.without),
        p95WithMs: round(p95.with),
        addedAtP95Percent: round((100 * (p95.with - p95.without)) / p95.without, 1),
        handlerP95WithoutMs: round(quantile(handlers.without, 0.95)),
        handlerP95WithMs: round(quantile(handlers.with, 0.95)),
        boundPercent: 10,
    };
    figures.floorAt4x = await changes(page, '#idleRange');
    figures.presentedAt4x = await presented(page, client, '#abRange');
    await client.send('Emulation.setCPUThrottlingRate', { rate: 1 });

    // Own takes in the worker the page starts for them, at its address in this build.
    const workerUrl = readFileSync(join(siteDir, 'takes.js'), 'utf8').match(/mixworker\.js\?v=[0-9a-f]+/)[0];
    figures.takes = await page.evaluate(async (url) => {
        const seconds = 60;
        const rate = 44100;
        let seed = 1;
        const noise = () => Float32Array.from({ length: seconds * rate }, () => {
            seed = (seed * 1103515245 + 12345) >>> 0;
            return (seed / 4294967296 - 0.5) * 0.5;
        });
        const worker = new Worker(url, { type: 'module' });
        const mix = (takes) => new Promise((resolve, reject) => {
            const start = performance.now();
            worker.onmessage = ({ data }) => {
                if ('progress' in data) return;
                if (data.row) resolve(performance.now() - start);
                else reject(new Error(data.refused ?? data.failed));
            };
            worker.postMessage({ spacingCm: 17, axisAngleDeg: 110, pattern: 2, mode: 'loudspeakers', rate, language: 'en', takes });
        });
        const all = Array.from({ length: 16 }, (_, i) => ({ name: `take${i}.wav`, directionDeg: -90 + 12 * i, samples: noise() }));
        await mix(all.slice(0, 1)); // the module loaded and compiled in the worker
        const figures = {};
        for (const count of [1, 4, 16]) {
            const times = [];
            for (let i = 0; i < 3; ++i) times.push(await mix(all.slice(0, count)));
            const ms = times.sort((a, b) => a - b)[1];
            figures[`takes${count}`] = { ms: Math.round(ms), realTime: Number(((seconds * 1000) / ms).toFixed(1)) };
        }
        worker.terminate();
        return figures;
    }, workerUrl);
    await context.close();
    await server.stop();
} finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
}

// Every figure but the single times the comparison's percentiles were taken from.
const text = JSON.stringify(figures, (key, value) => (key === 'times' || key === 'handlerTimes' ? undefined : value), 2);
writeFileSync(outFile, `${text}\n`);
console.log(text);
