// The page where hosts and networks fail it, in Chromium (headless):
//   - updates: a returning visitor on a host that sends only Last-Modified (files aged), none at
//     all, or a year's max-age, after a deploy whose files keep their old dates, whose page and
//     scripts alone are new, or whose new script needs a function only the new module has: each
//     visit shows a page that computes, from one build whole, and the second visit the new build;
//   - short visits (closed a second after the page is idle) on a host that sends only Last-Modified:
//     after a deploy, a short visit, then the next visit shows the new build, also after the browser
//     was closed right after the short visit;
//   - a page of the last build still loading while a new build takes over: a file of it held back
//     by the host until the new worker is active, the page one build whole once it comes;
//   - two builds that differ have two different service workers;
//   - the module answering 404 and 500: said on the screen, tried again, the link's pair kept;
//   - a file missing when the page is kept for offline use: the footer says so;
//   - a host that sends the module without its type.
//
//   node trials.mjs SOURCES MODULE.wasm RESOURCES ICONS BUILD_WEB
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { check, checking, finish } from './checks.mjs';
import { CHROMIUM, CHROMIUM_ARGS, serve } from './serve.mjs';

const [sources, wasm, resources, icons, buildWeb] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), 'saw-trials-'));


// One build of the page, marked with its name in the page and in app.js. needsExport: app.js calls
// a function of the module at its start that the old build's module lacks.
function build(name, { needsExport = false, oldModule = false } = {}) {
    const src = join(work, `src-${name}`);
    cpSync(sources, src, { recursive: true });
    const html = join(src, 'index.html');
    writeFileSync(html, readFileSync(html, 'utf8').replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<meta name="saw-build" content="${name}">`));
    const app = join(src, 'app.js');
    let script = `${readFileSync(app, 'utf8')}\nwindow.sawBuild = '${name}';\n`;
    // One of the modules app.js imports, marked too: a page asks for it only once app.js has come.
    const words = join(src, 'words.js');
    writeFileSync(words, `${readFileSync(words, 'utf8')}\nwindow.sawWords = '${name}';\n`);
    if (needsExport) {
        const wired = script.replace('presets = model.presets();', 'presets = model.presets();\n    model.x.sawPatternChoices();');
        if (wired === script) throw new Error('app.js no longer reads the presets where the trial expects it');
        script = wired;
    }
    writeFileSync(app, script);
    let module = wasm;
    if (oldModule) {
        // The old module: the same code without one function (its export renamed, same length).
        const bytes = readFileSync(wasm);
        const at = bytes.indexOf('sawPatternChoices');
        if (at < 0) throw new Error('the module exports no sawPatternChoices');
        bytes.write('sawPatternChoicez', at);
        module = join(work, `${name}.wasm`);
        writeFileSync(module, bytes);
    }
    const out = join(work, `site-${name}`);
    execFileSync('bash', [buildWeb, src, module, resources, icons, out], { stdio: ['ignore', 'ignore', 'inherit'] });
    return out;
}

const YEAR_AGO = (Date.now() - 400 * 24 * 3600 * 1000) / 1000;
function age(folder, newer = () => false) {
    const now = Date.now() / 1000;
    for (const name of readdirSync(folder)) {
        const t = newer(name) ? now : YEAR_AGO;
        utimesSync(join(folder, name), t, t);
    }
}

// Puts a build in place of the served one, as a copy onto a host does.
function deploy(from, to, newer) {
    rmSync(to, { recursive: true, force: true });
    cpSync(from, to, { recursive: true });
    age(to, newer);
}

const profile = mkdtempSync(join(tmpdir(), 'saw-chromium-'));
const browser = await puppeteer.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS, userDataDir: profile });

async function newPage(browserContext) {
    const page = await browserContext.newPage();
    await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    page.on('pageerror', (error) => check(false, `page error: ${error.message}`));
    return page;
}

// A visit: the page opened, and what it is once it has either its angles or its failure.
async function visit(page, url) {
    await page.goto(url);
    await page.waitForSelector('html[data-ready], html[data-failed]', { timeout: 15000 });
    return shown(page);
}

// What a page is once it has either its angles or its failure: the build of its page, its scripts
// and its module.
function shown(page) {
    return page.evaluate(() => ({
        ready: document.documentElement.dataset.ready === 'true',
        angle: document.getElementById('angle100').textContent,
        html: document.querySelector('meta[name="saw-build"]')?.content,
        script: window.sawBuild,
        words: window.sawWords,
        module: window.sawPage?.model ? ('sawPatternChoices' in window.sawPage.model.x ? 'new' : 'old') : 'none',
    }));
}

// A page of one build whole: its page, scripts and module.
const whole = (s) => s.html === s.script && s.html === s.words && (s.html === 'alt') === (s.module === 'old');

async function waitFor(page, what, fn, arg, timeout = 20000) {
    try {
        await page.waitForFunction(fn, { timeout }, arg);
        return true;
    } catch {
        check(false, `${what} did not come within ${timeout / 1000} s`);
        return false;
    }
}

const offlineSaid = () => document.getElementById('offline').textContent;
const WORKS = 'Nach dem ersten Besuch arbeitet die Seite ohne Netz.';

try {
    const old = build('alt', { oldModule: true });
    const fresh = build('neu');
    const needing = build('neu-export', { needsExport: true });

    checking('two builds');
    const worker = (site) => readFileSync(join(site, 'sw.js'), 'utf8');
    const cacheName = (site) => /const VERSION = '([^']+)'/.exec(worker(site))?.[1];
    check(cacheName(old) && cacheName(old) !== cacheName(fresh) && cacheName(fresh) !== cacheName(needing),
        `service workers' caches ${cacheName(old)}, ${cacheName(fresh)}, ${cacheName(needing)}`);
    // Every file of the site, at the address the page asks for it (its build in the address but for
    // the page and the manifests), with the digest of its content.
    const list = worker(fresh).split('const FILES = [')[1].split('];')[0];
    const entries = [...list.matchAll(/\['\.\/([^'?]*)(?:\?v=([^']*))?', '(sha256-[^']*)'\]/g)].map((m) => ({ file: m[1] || 'index.html', v: m[2], integrity: m[3] }));
    const listed = [...new Set(entries.map((e) => e.file))].sort();
    const files = readdirSync(fresh).filter((f) => f !== 'sw.js').sort();
    check(JSON.stringify(listed) === JSON.stringify(files), `the worker keeps ${listed.join(' ')}; the site has ${files.join(' ')}`);
    const wrong = entries.filter((e) => e.integrity !== `sha256-${createHash('sha256').update(readFileSync(join(fresh, e.file))).digest('base64')}`
        || (e.v !== undefined) === (e.file === 'index.html' || e.file.endsWith('.webmanifest')) || (e.v !== undefined && e.v !== cacheName(fresh)));
    check(wrong.length === 0 && entries.length === files.length, `the worker's addresses and digests: wrong for ${wrong.map((e) => e.file).join(' ')}`);

    const deploys = [
        ['alle Dateien mit alten Daten', fresh, () => false, 'neu'],
        ['Seite und Skripte neu, der Rest alt', fresh, (f) => f.endsWith('.html') || f.endsWith('.js'), 'neu'],
        ['neues Skript braucht einen neuen Export', needing, (f) => f.endsWith('.html') || f.endsWith('.js'), 'neu-export'],
    ];
    const figures = [];
    for (const caching of ['last-modified', 'none', 'max-age']) {
        for (const [kind, build, newer, name] of deploys) {
            checking(`update, host ${caching}: ${kind}`);
            const site = join(work, 'served');
            deploy(old, site, () => false);
            const server = await serve(site, { caching });
            const browserContext = await browser.createBrowserContext();
            const page = await newPage(browserContext);
            const first = await visit(page, server.url);
            check(first.ready && first.html === 'alt' && first.script === 'alt' && first.module === 'old', `first visit ${JSON.stringify(first)}`);
            await waitFor(page, 'offline use', (works) => document.getElementById('offline').textContent === works && navigator.serviceWorker.controller, WORKS);
            // A second visit before the deploy puts every file in the HTTP cache as the host allows.
            await visit(page, server.url);
            deploy(build, site, newer);
            const seen = [];
            for (let n = 1; n <= 2; ++n) {
                const s = await visit(page, server.url);
                seen.push(s.html);
                check(s.ready && /\d/.test(s.angle) && whole(s), `visit ${n} after the deploy: ${JSON.stringify(s)}`);
                if (n === 1 && s.html === 'alt') {
                    // The new version arrives while the old one is shown, and says so.
                    if (!await waitFor(page, 'the note of a new version', () => !document.getElementById('update').hidden)) {
                        console.log(await page.evaluate(async () => {
                            const r = await navigator.serviceWorker.getRegistration();
                            const w = (x) => x && `${x.state}`;
                            return JSON.stringify({ installing: w(r.installing), waiting: w(r.waiting), active: w(r.active), caches: await caches.keys(),
                                controller: !!navigator.serviceWorker.controller });
                        }));
                    }
                }
                if (n === 2) check(s.html === name, `the second visit after the deploy shows build ${s.html}, not ${name}`);
            }
            figures.push(`${caching}, ${kind}: ${seen.join(' → ')}`);
            await browserContext.close();
            await server.stop();
        }
    }
    console.log(`updates:\n  ${figures.join('\n  ')}`);

    // Short visits, as a glance at a phone: each in a tab of its own, closed a second after the page
    // is idle (its angles shown, the document loaded). The visitor's browser has a profile of its
    // own, so that it can be closed and started again with it.
    const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    const visitor = (folder) => puppeteer.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS, userDataDir: folder });
    // A returning visit looks for a new build before its model has loaded: the worker's fetch of its
    // script past the HTTP cache (the one request for sw.js that is not conditional) reaches the host
    // before the page shows its first angles. The phone's processor is slower than the host here.
    const shortVisit = async (b, server) => {
        const page = await newPage(b);
        await page.emulateCPUThrottling(4);
        const from = server.requests.length;
        const s = await visit(page, server.url);
        await page.waitForFunction(() => document.readyState === 'complete');
        const shown = await page.evaluate(() => performance.timeOrigin + performance.getEntriesByName('saw-first-angles')[0].startTime);
        const asked = server.requests.slice(from).find((r) => r.url === '/sw.js' && !r.conditional);
        s.askedEarly = asked !== undefined && asked.at < shown;
        s.asked = asked ? `${Math.round(Math.abs(asked.at - shown))} ms ${s.askedEarly ? 'before' : 'after'} its first angles` : 'never';
        await sleep(1000);
        await page.close();
        return s;
    };
    const shortFigures = [];
    for (const [kind, newer] of [['alle Dateien mit alten Daten', () => false], ['Seite und Skripte neu, der Rest alt', (f) => f.endsWith('.html') || f.endsWith('.js')]]) {
        for (const restart of [false, true]) {
            checking(`short visits, host last-modified: ${kind}${restart ? ', browser closed after the short visit' : ''}`);
            const site = join(work, 'served');
            deploy(old, site, () => false);
            const server = await serve(site, { caching: 'last-modified' });
            const folder = mkdtempSync(join(tmpdir(), 'saw-visitor-'));
            let b = await visitor(folder);
            // The visitor knows the last build: one visit that kept it for use without a network,
            // then a glance, which leaves its files in the HTTP cache as the host allows. (Chromium
            // writes a new worker to the profile in the seconds after it took over; a visit or a
            // restart within them left every later update of that profile stuck, ours and the
            // browser's own. The first visit stays that long.)
            const page = await newPage(b);
            await visit(page, server.url);
            await waitFor(page, 'offline use', (works) => document.getElementById('offline').textContent === works && navigator.serviceWorker.controller, WORKS);
            await sleep(5000);
            await page.close();
            const before = await shortVisit(b, server);
            check(before.ready && before.html === 'alt' && whole(before), `a short visit before the deploy: ${JSON.stringify(before)}`);
            check(before.askedEarly, `a returning visit looks for a new build before its first angles; it looked ${before.asked}`);
            deploy(fresh, site, newer);
            const seen = [];
            for (let n = 1; n <= 2; ++n) {
                if (n === 2 && restart) {
                    await b.close();
                    b = await visitor(folder);
                }
                const s = await shortVisit(b, server);
                seen.push(s.html);
                check(s.ready && /\d/.test(s.angle) && whole(s), `short visit ${n} after the deploy: ${JSON.stringify(s)}`);
                if (n === 2) check(s.html === 'neu', `the second short visit after the deploy shows build ${s.html}`);
            }
            shortFigures.push(`${kind}${restart ? ', restart' : ''}: ${seen.join(' → ')} (the glance before it looked ${before.asked})`);
            await b.close();
            rmSync(folder, { recursive: true, force: true });
            await server.stop();
        }
    }
    console.log(`short visits:\n  ${shortFigures.join('\n  ')}`);

    // A page of the last build still loading while a new build takes over. Loaded past its worker
    // (as Shift+Reload does) its files come from the host, and app.js is held back until the new
    // worker is active and has taken the page over: what the page asks for then (the modules app.js
    // imports) comes through the new worker, which must answer from the last build's files.
    {
        checking('a page of the last build while the new one takes over');
        const site = join(work, 'served');
        deploy(old, site, () => false);
        const server = await serve(site, { caching: 'last-modified' });
        const browserContext = await browser.createBrowserContext();
        const page = await newPage(browserContext);
        await visit(page, server.url);
        await waitFor(page, 'offline use', (works) => document.getElementById('offline').textContent === works && navigator.serviceWorker.controller, WORKS);
        const held = server.hold('/app.js');
        const reloaded = page.reload({ ignoreCache: true, waitUntil: 'domcontentloaded' });
        await held.asked;
        deploy(fresh, site, (f) => f.endsWith('.html') || f.endsWith('.js'));
        // Another tab's glance finds the new build, whose worker takes over.
        const other = await newPage(browserContext);
        await visit(other, server.url);
        const active = await waitFor(other, 'the new worker active', async (cache) => {
            const registration = await navigator.serviceWorker.getRegistration();
            return registration?.active?.state === 'activated' && !registration.installing && !registration.waiting
                && await caches.has(cache);
        }, `saw-${cacheName(fresh)}`);
        const controlled = active && await page.evaluate(() => !!navigator.serviceWorker.controller);
        check(controlled, 'the new worker took over the page still loading');
        held.release();
        await reloaded;
        await page.waitForSelector('html[data-ready], html[data-failed]', { timeout: 15000 });
        const s = await shown(page);
        check(s.ready && /\d/.test(s.angle) && s.html === 'alt' && whole(s), `the page of the last build after the new one took over: ${JSON.stringify(s)}`);
        // And it computes: a preset taken.
        const ortf = await page.evaluate(() => {
            [...document.querySelectorAll('#presets button')].find((button) => button.textContent === 'ORTF')?.click();
            return document.getElementById('angle100').textContent;
        });
        check(ortf === '94°', `ORTF taken on that page shows ${ortf}`);
        await browserContext.close();
        await server.stop();
    }

    // The module answering 404 or 500 on a first visit, with a link's pair.
    for (const code of [404, 500]) {
        checking(`module ${code}`);
        const server = await serve(fresh, { status: { '/saw.wasm': code } });
        const browserContext = await browser.createBrowserContext();
        const page = await newPage(browserContext);
        const s = await visit(page, `${server.url}#ab=17&winkel=110&char=2`);
        const shown = await page.evaluate(() => ({
            failure: document.getElementById('failure').hidden ? '' : document.getElementById('failureText').textContent,
            pairShown: getComputedStyle(document.querySelector('.pair')).display !== 'none',
            retry: !!document.getElementById('retry').offsetParent,
        }));
        check(!s.ready && shown.failure.includes(`${code}`) && shown.failure.includes('nicht geladen') && !shown.pairShown && shown.retry,
            `a failed module shows ${JSON.stringify(shown)}`);
        await waitFor(page, 'the footer saying offline use is not there', (works) => {
            const said = document.getElementById('offline').textContent;
            return said !== '' && said !== works;
        }, WORKS);
        delete server.status['/saw.wasm'];
        await page.click('#retry');
        await waitFor(page, 'the angles after trying again', () => document.documentElement.dataset.ready === 'true', undefined, 10000);
        const after = await page.evaluate(() => [document.getElementById('angle100').textContent, document.getElementById('presetName').textContent,
            document.getElementById('failure').hidden]);
        check(after[0] === '94°' && after[1] === 'ORTF' && after[2], `after trying again: ${after}`);
        await browserContext.close();
        await server.stop();
    }

    // A file missing when the page is kept for offline use.
    {
        checking('icon missing at install');
        const server = await serve(fresh, { status: { '/icon-512.png': 404 } });
        const browserContext = await browser.createBrowserContext();
        const page = await newPage(browserContext);
        const s = await visit(page, server.url);
        check(s.ready, 'the page computes without its icon');
        const said = [];
        for (let i = 0; i < 20; ++i) {
            said.push(await page.evaluate(offlineSaid));
            if (said.at(-1) !== '') break;
            await new Promise((resolve) => setTimeout(resolve, 250));
        }
        await new Promise((resolve) => setTimeout(resolve, 1000));
        said.push(await page.evaluate(offlineSaid));
        check(!said.includes(WORKS) && said.at(-1).includes('nicht'), `the footer said ${JSON.stringify(said)}`);
        check(!(await page.evaluate(() => navigator.serviceWorker.controller)), 'no worker serves a page it could not keep');
        await browserContext.close();
        await server.stop();
    }

    // A host that sends the module without its type.
    {
        checking('module without its type');
        const server = await serve(fresh, { plainTypes: true });
        const browserContext = await browser.createBrowserContext();
        const page = await newPage(browserContext);
        const s = await visit(page, `${server.url}#ab=17&winkel=110&char=2`);
        const type = await page.evaluate(async () => (await fetch('saw.wasm', { cache: 'no-store' })).headers.get('content-type'));
        check(type === 'application/octet-stream' && s.ready && s.angle === '94°', `sent as ${type}, page ${JSON.stringify(s)}`);
        await browserContext.close();
        await server.stop();
    }
} finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
    rmSync(work, { recursive: true, force: true });
}

finish(``);
