// The page in a real browser (Debian's Chromium, headless), on a phone (360 x 740, pixel ratio 3,
// touch) and on a desktop (1280 x 800): every control, the presets, a link with a pair, the stage
// question, the announcements, and the page opened again with its server stopped. The angles shown
// are held to sra-table's table of every configuration.
//
//   node browser.mjs SITE_DIR SRA_TABLE WEB_REFERENCE SCREENSHOT_DIR
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { CHROMIUM, CHROMIUM_ARGS, serve } from './serve.mjs';

const [siteDir, sraTable, reference, shotDir] = process.argv.slice(2);
mkdirSync(shotDir, { recursive: true });

const grid = new Map();
for (const line of execFileSync(sraTable, { maxBuffer: 1 << 26, encoding: 'utf8' }).trim().split('\n').slice(1)) {
    const [ab, alpha, p, a75, a100] = line.split(',');
    grid.set(`${ab},${alpha},${p}`, { a75: a75 === '' ? -1 : Number(a75), a100: Number(a100) });
}
const nearestRows = execFileSync(reference, ['nearest'], { encoding: 'utf8' }).trim().split('\n').map((l) => l.split(',').map(Number));

const PATTERNS = ['Kugel', 'breite Niere', 'Niere', 'Hyperniere', 'Acht'];
const PRESETS = [
    ['ab 35 cm', 35, 0, 0], ['ab 65 cm', 65, 0, 0], ['XY 110°', 0, 110, 2],
    ['Blumlein', 0, 90, 4], ['ORTF', 17, 110, 2], ['NOS', 30, 90, 2],
];

let failures = 0;
let checks = 0;
let context = '';
function check(ok, message) {
    ++checks;
    if (!ok) {
        ++failures;
        console.log(`FAIL [${context}]: ${message}`);
    }
}

const shownAngle = (degrees) => (degrees >= 180 ? '≥ 180°' : `${degrees}°`);
function spoken(ab, alpha, p) {
    const { a75, a100 } = grid.get(`${ab},${alpha},${p}`);
    const full = a100 >= 180 ? '100 %: mindestens 180 Grad' : `100 %: ${a100} Grad`;
    return `${full}, ${a75 < 0 ? '75 % wird nicht erreicht' : `75 %: ${a75} Grad`}`;
}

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
    check(s.angle100 === shownAngle(a100), `${what}: full angle '${s.angle100}', table ${a100}`);
    check(s.angle75 === (a75 < 0 ? 'nicht erreicht' : shownAngle(a75)), `${what}: 75 % angle '${s.angle75}', table ${a75}`);
    // The address follows once the changes rest.
    const hash = `#ab=${ab}&winkel=${alpha}&char=${p}`;
    try {
        await page.waitForFunction((h) => location.hash === h, { timeout: 3000 }, hash);
        ++checks;
    } catch {
        check(false, `${what}: address ${await page.evaluate(() => location.hash)}, expected ${hash}`);
    }
}

async function expectSaid(page, what, text) {
    try {
        await page.waitForFunction((t) => document.getElementById('announce').textContent === t, { timeout: 3000 }, text);
        ++checks;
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
    context = `${view.name}: controls`;
    await expectPair(page, 'start', 65, 0, 2);
    const backing = await page.$eval('#scene', (c) => [c.width, Math.round(c.clientWidth * devicePixelRatio), devicePixelRatio]);
    check(backing[0] === backing[1] && backing[2] === view.ratio, `scene drawn at ${backing[0]} px for ${backing[1]} device pixels`);
    const picture = await page.$eval('#orchestra', (img) => [img.complete && img.naturalWidth, img.currentSrc]);
    // naturalWidth is in CSS pixels: 546 for either picture once loaded.
    const wanted = [view.ratio >= 2 ? 'orchester-2x.webp' : 'orchester.webp', 546];
    check(picture[1].endsWith(wanted[0]) && picture[0] === wanted[1], `orchestra ${picture} at pixel ratio ${view.ratio}`);

    // The spacing slider from the keyboard.
    await page.focus('#abRange');
    await page.keyboard.press('End');
    await expectPair(page, 'spacing End', 300, 0, 2);
    await expectSaid(page, 'spacing End', spoken(300, 0, 2));
    for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowLeft');
    await expectPair(page, 'spacing 3 steps down', 297, 0, 2);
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
        await expectSaid(page, `pattern ${PATTERNS[p]}`, `${PATTERNS[p]}. ${spoken(18, 110, p)}`);
    }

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
    context = `${view.name}: keyboard`;
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    const reached = [];
    for (let i = 0; i < 40; ++i) {
        await page.keyboard.press('Tab');
        reached.push(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent.trim()));
    }
    const wanted = ['abRange', 'abField', 'winkelRange', 'winkelField', ...PATTERNS, ...PRESETS.map((p) => p[0]), 'stageWidth', 'stageDistance'];
    for (const w of wanted) check(reached.includes(w), `Tab reaches ${w} (reached: ${reached.join(' | ')})`);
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
    context = `${view.name}: link`;
    const page = await newPage(browserContext, view);
    await open(page, `${url}#ab=17&winkel=110&char=2`);
    await expectPair(page, 'link to ORTF values', 17, 110, 2);
    await open(page, `${url}#ab=Abstand: 99 cm&winkel=999&char=4`);
    await expectPair(page, 'link with clamped values', 99, 180, 4);
    await open(page, `${url}#ab=xyz`);
    await expectPair(page, 'link without numbers', 0, 0, 2);
    await page.evaluate(() => { location.hash = '#ab=30&winkel=90&char=2'; });
    await page.waitForFunction(() => document.getElementById('winkelField').value === '90');
    await expectPair(page, 'address changed while open', 30, 90, 2);
    await page.close();
}

async function stage(page, view) {
    context = `${view.name}: stage`;
    await page.click('#patterns button:nth-child(3)');
    await typeInto(page, 'stageWidth', '12', 'Tab');
    await typeInto(page, 'stageDistance', '8', 'Tab');
    const text = await page.$eval('#stageAngle', (e) => e.textContent);
    check(text.includes('braucht 74°'), `stage 12 m at 8 m: '${text}'`);
    // The answers shown are the native library's nearest cardioid pairs for 74 degrees.
    const rows = nearestRows.filter((r) => r[0] === 74 && r[3] === 2);
    const best = Math.min(...rows.map((r) => Math.abs(r[5] - 74)));
    const expected = rows.filter((r) => Math.abs(r[5] - 74) === best).map((r) => `${r[1]} cm, ${r[2]}° → ${shownAngle(r[5])}`);
    const buttons = await page.$$eval('#nearest button', (list) => list.map((b) => b.textContent));
    check(buttons.length === expected.length && expected.every((e, i) => buttons[i].includes(e)),
        `nearest pairs shown ${JSON.stringify(buttons)}, expected ${JSON.stringify(expected)}`);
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
    // A width without a number asks for one, and shows no pairs.
    await typeInto(page, 'stageWidth', 'breit', 'Tab');
    const asked = await page.$eval('#stageAngle', (e) => e.textContent);
    check(asked.includes('größer als 0') && (await page.$$('#nearest li')).length === 0, `stage without a width: '${asked}'`);
    await typeInto(page, 'stageWidth', '20,5', 'Tab');
    const wide = await page.$eval('#stageAngle', (e) => e.textContent);
    check(wide.includes('braucht 104°'), `stage 20,5 m at 8 m: '${wide}'`);
}

async function offline(page, server, url, view) {
    context = `${view.name}: offline`;
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
            await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
        }
    });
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
    const pictures = await page.evaluate(() => window.sawPage && document.querySelector('#scene').width > 0);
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
        context = `${view.name}: open`;
        await open(page, server.url);
        await page.screenshot({ path: join(shotDir, `${view.name}.png`) });
        await controls(page, view);
        await keyboardOnly(page, view);
        await link(browserContext, server.url, view);
        await stage(page, view);
        await page.click('#presets button:nth-child(6)');
        await page.click('#patterns button:nth-child(4)');
        await offline(page, server, server.url, view);
        // Readable when large: no sideways scrolling, at the phone's width and at 200 % zoom.
        context = `${view.name}: layout`;
        const widths = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
        check(widths[0] <= widths[1], `page ${widths[0]} px wide in a ${widths[1]} px window`);
        await browserContext.close();
    }

    // 200 % zoom of the desktop window, and the dark scheme on the phone.
    context = 'zoom and dark scheme';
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
    await dark.screenshot({ path: join(shotDir, 'phone-dark.png') });
    await browserContext.close();
    await server.stop();
} finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
}

console.log(`${checks} checks, ${failures} failed; screenshots in ${shotDir}`);
process.exit(failures === 0 ? 0 : 1);
