// The page in English beside German, in Chromium: the language from the browser's list by the
// module's rule, a link's lang= before the remembered switch before that list, the switch itself
// (a pair of pressed buttons, from the keyboard, with a visible focus), and every text, accessible
// name, value text, announcement, picture and manifest in the language shown, switched at run time
// without a reload. No German word in the English page; the German page as it was. In both
// languages: each thing called by its term from the native glossary, the German and English stage
// sentence for every pattern, and every text of the page in one number format.
//
//   node english.mjs SITE_DIR SCREENSHOT_DIR WEB_REFERENCE
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { check, finish, seriousViolations } from './checks.mjs';
import { CHROMIUM, CHROMIUM_ARGS, serve } from './serve.mjs';

const [siteDir, shotDir, reference] = process.argv.slice(2);
mkdirSync(shotDir, { recursive: true });

// The native glossary: { de: { term: { axisAngle: 'Achsenwinkel', ... }, pattern: [...], preset: [...] }, en: ... }.
const GLOSSARY = { de: { term: {}, pattern: [], preset: [] }, en: { term: {}, pattern: [], preset: [] } };
for (const line of execFileSync(reference, ['terms'], { encoding: 'utf8' }).trim().split('\n')) {
    const [kind, key, de, en] = line.split('\t');
    GLOSSARY.de[kind][key] = de;
    GLOSSARY.en[kind][key] = en;
}
// The stage question's offer from planning: the angle the stage needs and how far its pairs are from it.
function offer(width, distance, p) {
    const [wanted, away] = execFileSync(reference, ['offer'], { input: `${width},${distance},${p}\n`, encoding: 'utf8' })
        .split('\n')[0].split(',').map(Number);
    return { wanted, distance: away };
}

// German words that the German page shows or says in the walk below, and that must not appear in
// the English page (proper names, the language's own name on the switch, are not among them).
const GERMAN = ['Abstand', 'Achsenwinkel', 'Kugel', 'Niere', 'Acht', 'Aufnahmewinkel', 'Grad', 'nicht', 'erreicht', 'Hörprobe',
    'Lokalisationskurve', 'Quellenwinkel', 'Auslenkung', 'Bühne', 'Breite', 'Entfernung', 'Reihe', 'Lautsprecher', 'Kopfhörer', 'Quelle', 'Richtcharakteristik', 'Anordnungen', 'Mikrofonpaar',
    'Orchester', 'Seite', 'Netz', 'oder', 'und', 'mit', 'bei', 'der', 'die', 'das', 'keine', 'Neu', 'laden', 'Anhalten'];


const PHONE = { width: 360, height: 780, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// A page whose browser lists `languages`, fresh in its own context unless one is given.
async function newPage(browser, languages, context = null) {
    const browserContext = context ?? await browser.createBrowserContext();
    const page = await browserContext.newPage();
    await page.evaluateOnNewDocument((list) => {
        Object.defineProperty(Navigator.prototype, 'languages', { get: () => list });
        Object.defineProperty(Navigator.prototype, 'language', { get: () => list[0] });
    }, languages);
    await page.setViewport(PHONE);
    page.on('pageerror', (error) => check(false, `page error: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error') check(false, `console error: ${message.text()}`);
    });
    return { page, browserContext };
}

// A load of its own (not a jump within the page), ready once the angles are shown or the failure.
async function open(page, url) {
    await page.goto('about:blank');
    await page.goto(url);
    await page.waitForSelector('html[data-ready], html[data-failed]', { timeout: 15000 });
}

const shownLanguage = (page) => page.evaluate(() => ({
    lang: document.documentElement.lang,
    title: document.title,
    omni: document.querySelector('#patterns button')?.textContent,
    pressed: [...document.querySelectorAll('#languages button')].filter((b) => b.getAttribute('aria-pressed') === 'true')
        .map((b) => b.dataset.language).join(),
    hash: location.hash,
    link: document.getElementById('link').getAttribute('href'),
}));

// The page shows `lang` throughout: the document's language, its title, the module's words and the
// switch agree.
async function expectLanguage(page, what, lang) {
    const s = await shownLanguage(page);
    // The title is the product's name in both languages.
    const wanted = lang === 'en' ? { title: 'Stereo Aufnahmewinkel', omni: 'Omni' } : { title: 'Stereo Aufnahmewinkel', omni: 'Kugel' };
    check(s.lang === lang && s.title === wanted.title && s.omni === wanted.omni && s.pressed === lang,
        `${what}: expected ${lang}, shown ${JSON.stringify(s)}`);
    return s;
}

// Everything the page shows or says: text nodes (the hidden ones and the scene's labels too),
// accessible names, value texts, titles, alternative texts, the description, what the live region said since
// `listen`, and the manifest. Text inside an element marked as German (the switch's "Deutsch") is left out.
async function everything(page) {
    const found = await page.evaluate(async () => {
        const out = [];
        const german = (node) => node.closest && node.closest('[lang="de"]') && node.closest('[lang="de"]') !== document.documentElement;
        const walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_TEXT);
        for (let n = walker.nextNode(); n; n = walker.nextNode()) {
            if (['SCRIPT', 'STYLE'].includes(n.parentElement.tagName) || german(n.parentElement)) continue;
            if (n.textContent.trim()) out.push(n.textContent.trim());
        }
        for (const e of document.querySelectorAll('[aria-label], [aria-valuetext], [title], [alt], [placeholder], meta[name="description"]')) {
            if (german(e)) continue;
            for (const name of ['aria-label', 'aria-valuetext', 'title', 'alt', 'placeholder', 'content']) {
                if (e.getAttribute(name)) out.push(e.getAttribute(name));
            }
        }
        out.push(...(window.sawSaid ?? []));
        const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
        out.push(manifest.name, manifest.short_name, manifest.description);
        return out;
    });
    return found;
}

// The product's name stays as it is in both languages.
const PRODUCT = 'Stereo Aufnahmewinkel';

function germanIn(texts) {
    const hits = new Set();
    for (const word of GERMAN) {
        const pattern = new RegExp(`(?<!\\p{L})${word}(?!\\p{L})`, 'u');
        for (const text of texts) if (pattern.test(text.replaceAll(PRODUCT, ''))) hits.add(word);
    }
    return hits;
}

// What the page says from now on, collected.
const listen = (page) => page.evaluate(() => {
    window.sawSaid = [];
    const region = document.getElementById('announce');
    new MutationObserver(() => {
        if (region.textContent) window.sawSaid.push(region.textContent);
    }).observe(region, { childList: true, characterData: true, subtree: true });
});

// Things that make the page speak and write, from a pair where 75 % is never reached: a slider's
// step, a pattern, "which source", the stage question unanswered and answered.
const PAIR = '#ab=0&winkel=0&char=0';
async function exercise(page) {
    await page.evaluate((pair) => { location.hash = pair; }, PAIR);
    await page.waitForFunction(() => document.getElementById('abField').value === '0');
    await new Promise((resolve) => setTimeout(resolve, 700));
    await listen(page);
    await page.focus('#abRange');
    await page.keyboard.press('ArrowRight');
    await new Promise((resolve) => setTimeout(resolve, 700));
    await page.click('#patterns button:nth-child(2)');
    await new Promise((resolve) => setTimeout(resolve, 700));
    await page.click('#listenWhich');
    await new Promise((resolve) => setTimeout(resolve, 300));
    await page.click('#stageWidth', { count: 3 });
    await page.keyboard.type('20');
    await new Promise((resolve) => setTimeout(resolve, 1200));
    await page.click('#stageDistance', { count: 3 });
    await page.keyboard.press('Backspace');
    await new Promise((resolve) => setTimeout(resolve, 1200));
    await page.click('#stageDistance');
    await page.keyboard.type('8');
    await page.click('#patterns button:nth-child(1)');
    await new Promise((resolve) => setTimeout(resolve, 700));
}

// A term at the start of a heading or label (the glossary's English terms are in the case they take
// inside a sentence).
const startOf = (text) => text.charAt(0).toUpperCase() + text.slice(1);

// Each place of the page that names one of the glossary's things, against the native glossary in the
// language shown: headings, labels, the legends, the buttons, the curve's axes, the large numbers and
// the scene's labels and name (for ORTF), and "not reached" (for a figure-of-eight XY 0°).
async function glossaryRows(page, lang) {
    const g = GLOSSARY[lang];
    const t = g.term;
    const shown = () => page.evaluate(() => {
        const text = (selector) => [...document.querySelectorAll(selector)].map((e) => e.textContent);
        return {
            resultHeading: text('#result-heading'), sra100: text('.angle.full .what'), sra75: text('.angle.part .what'),
            spacing: text('#abLabel'), axisAngle: text('#winkelLabel'), polarPattern: text('.patterns legend'),
            presets: text('.presets legend'), curve: text('#curve-heading'), curveAxes: text('#curve .axis-name'),
            audioExample: text('#listen-heading'), patterns: text('#patterns button'), presetButtons: text('#presets button'),
            sceneLabels: text('#scene text'), sceneName: [document.getElementById('scene').getAttribute('aria-label')],
            axisAngleName: [document.getElementById('winkelField').getAttribute('aria-label')],
            angle75: text('#angle75'),
        };
    });
    const ortf = await shown();
    const rows = [
        ['the angles\' hidden heading', ortf.resultHeading, [startOf(t.recordingAngleFirst)]],
        ['the full angle\'s name', ortf.sra100, [t.sra100]],
        ['the 75 % angle\'s name', ortf.sra75, [t.sra75]],
        ['the spacing\'s label', ortf.spacing, [startOf(t.spacing)]],
        ['the axis angle\'s label', ortf.axisAngle, [startOf(t.axisAngle)]],
        ['the patterns\' legend', ortf.polarPattern, [startOf(t.polarPattern)]],
        ['the presets\' legend', ortf.presets, [startOf(t.presets)]],
        ['the pattern buttons', ortf.patterns, g.pattern],
        ['the preset buttons', ortf.presetButtons, g.preset],
        ['the curve\'s heading', ortf.curve, [startOf(t.curve)]],
        ['the curve\'s axes', ortf.curveAxes, [`${startOf(t.sourceAngle)} (°)`, `${startOf(t.shift)} (%)`]],
        ['the audio example\'s heading', ortf.audioExample, [startOf(t.audioExample)]],
        ['the scene\'s labels', ortf.sceneLabels, [`${t.sra100} = 94°`, `${t.sra75} = 68°`]],
    ];
    for (const [place, got, wanted] of rows) {
        check(JSON.stringify(got) === JSON.stringify(wanted), `${lang}, ${place}: ${JSON.stringify(got)}, the glossary says ${JSON.stringify(wanted)}`);
    }
    // The scene's accessible name and the axis angle field's name use the terms inside a sentence.
    const name = ortf.sceneName[0].toLowerCase();
    check([t.spacing, t.axisAngle, t.recordingAngle].every((term) => name.includes(term.toLowerCase())),
        `${lang}, the scene's name '${ortf.sceneName[0]}' lacks a term of ${t.spacing}, ${t.axisAngle}, ${t.recordingAngle}`);
    check(ortf.axisAngleName[0].startsWith(startOf(t.axisAngle)),
        `${lang}, the axis angle field's name '${ortf.axisAngleName[0]}' does not say '${startOf(t.axisAngle)}'`);
    await page.evaluate(() => { location.hash = '#ab=0&winkel=0&char=4'; });
    await page.waitForFunction(() => document.getElementById('abField').value === '0' && document.getElementById('winkelField').value === '0');
    const eight = await shown();
    check(eight.angle75[0] === t.notReached, `${lang}, 75 % never reached: '${eight.angle75[0]}', the glossary says '${t.notReached}'`);
}

// The sentence before the stage's pairs, for each pattern, where the pairs give the angle (12 m at
// 8 m: 74°) and where they only come nearest (3 m at 20 m: 8°), as a German and an English engineer
// write it.
const STAGE_SENTENCES = {
    de: [
        ['Die Bühne braucht einen Aufnahmewinkel von 74°. Paare aus Kugeln, die ihn ergeben:',
            'Die Bühne braucht einen Aufnahmewinkel von 8°. Paare aus Kugeln, die ihm am nächsten kommen:'],
        ['Die Bühne braucht einen Aufnahmewinkel von 74°. Paare aus breiten Nieren, die ihn ergeben:',
            'Die Bühne braucht einen Aufnahmewinkel von 8°. Paare aus breiten Nieren, die ihm am nächsten kommen:'],
        ['Die Bühne braucht einen Aufnahmewinkel von 74°. Paare aus Nieren, die ihn ergeben:',
            'Die Bühne braucht einen Aufnahmewinkel von 8°. Paare aus Nieren, die ihm am nächsten kommen:'],
        ['Die Bühne braucht einen Aufnahmewinkel von 74°. Paare aus Hypernieren, die ihn ergeben:',
            'Die Bühne braucht einen Aufnahmewinkel von 8°. Paare aus Hypernieren, die ihm am nächsten kommen:'],
        ['Die Bühne braucht einen Aufnahmewinkel von 74°. Paare aus Achten, die ihn ergeben:',
            'Die Bühne braucht einen Aufnahmewinkel von 8°. Paare aus Achten, die ihm am nächsten kommen:'],
    ],
    en: [
        ['The stage needs a recording angle of 74°. Omni pairs that give it:',
            'The stage needs a recording angle of 8°. Omni pairs that come closest:'],
        ['The stage needs a recording angle of 74°. Wide cardioid pairs that give it:',
            'The stage needs a recording angle of 8°. Wide cardioid pairs that come closest:'],
        ['The stage needs a recording angle of 74°. Cardioid pairs that give it:',
            'The stage needs a recording angle of 8°. Cardioid pairs that come closest:'],
        ['The stage needs a recording angle of 74°. Hypercardioid pairs that give it:',
            'The stage needs a recording angle of 8°. Hypercardioid pairs that come closest:'],
        ['The stage needs a recording angle of 74°. Figure-of-eight pairs that give it:',
            'The stage needs a recording angle of 8°. Figure-of-eight pairs that come closest:'],
    ],
};

async function stageSentences(page, lang) {
    const stage = (width, distance) => page.evaluate((w, d) => {
        for (const [id, value] of [['stageWidth', w], ['stageDistance', d]]) {
            const field = document.getElementById(id);
            field.value = value;
            field.dispatchEvent(new Event('input'));
        }
    }, width, distance);
    for (let p = 0; p < 5; ++p) {
        await page.click(`#patterns button:nth-child(${p + 1})`);
        for (const [which, width, distance] of [[0, '12', '8'], [1, '3', '20']]) {
            // The table's two cases are what planning offers: pairs that give the angle, and pairs that do not.
            const planned = offer(Number(width), Number(distance), p);
            check((planned.distance === 0) === (which === 0), `${width} m at ${distance} m, pattern ${p}: planning offers ${JSON.stringify(planned)}`);
            await stage(width, distance);
            const said = await page.$eval('#stageAngle', (e) => e.textContent);
            check(said === STAGE_SENTENCES[lang][p][which], `${lang}, pattern ${p}, ${width} m at ${distance} m: '${said}'`);
        }
    }
}

// Every text of the page, its labels and names and the scene's and the curve's words, for pairs whose
// angles are plain, "at least" and never reached, with the stage's pairs shown: a degree sign follows
// its number without a blank ("94°", "≥ 180°"), a percent sign after one ("75 %"), decimals take the
// language's mark.
async function numberFormat(page, lang) {
    const texts = [];
    for (const hash of ['#ab=17&winkel=110&char=2', '#ab=0&winkel=0&char=4', '#ab=35&winkel=0&char=0', '#ab=0&winkel=63&char=2']) {
        await page.evaluate((h) => { location.hash = h; }, hash);
        await page.waitForFunction((h) => {
            const pair = new URLSearchParams(h.slice(1));
            return document.getElementById('abField').value === pair.get('ab') && document.getElementById('winkelField').value === pair.get('winkel');
        }, {}, hash);
        await page.$eval('#stageWidth', (field) => {
            field.value = '12,5';
            field.dispatchEvent(new Event('input'));
        });
        texts.push(...await everything(page));
    }
    const wrongDecimal = lang === 'de' ? /\d\.\d/ : /\d,\d/;
    const wrong = [...new Set(texts)].filter((text) => /\s°/.test(text) || /\d%/.test(text) || wrongDecimal.test(text));
    check(wrong.length === 0, `${lang}: numbers out of format in ${JSON.stringify(wrong)}`);
    // The walk sees the texts that carry the units.
    check(texts.some((text) => /^SRA 75 % ≥ 180°$/.test(text)) && texts.some((text) => /\d+ % /.test(text)),
        `${lang}: the walk missed the scene's labels or the curve's marks`);
}

async function axe(page, what) {
    const violations = await seriousViolations(page);
    check(violations.length === 0, `axe in ${what}: ${violations.join('; ')}`);
}

const profile = mkdtempSync(join(tmpdir(), 'saw-chromium-'));
const browser = await puppeteer.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS, userDataDir: profile });
const server = await serve(siteDir);
const url = server.url;
try {
    // The rule, and a link's language before it.
    for (const [languages, hash, lang] of [
        [['fr', 'en'], '', 'en'],
        [['de-AT', 'en'], '', 'de'],
        [['en-US'], '', 'en'],
        [['fr'], '', 'de'],
        [[], '', 'de'],
        [['en-US'], '#ab=17&winkel=110&char=2&lang=de', 'de'],
        [['de'], '#ab=17&winkel=110&char=2&lang=en', 'en'],
        // A link's language in any case, against a browser of the other language; kept in lower case.
        [['de-DE', 'de'], '#ab=17&winkel=110&char=2&lang=EN', 'en'],
        [['en-US', 'en'], '#ab=17&winkel=110&char=2&lang=De', 'de'],
    ]) {
        const { page, browserContext } = await newPage(browser, languages);
        await open(page, `${url}${hash}`);
        const s = await expectLanguage(page, `languages ${languages} with '${hash}'`, lang);
        if (hash) {
            // A shared link keeps its pair and its language in the address and in the link offered.
            const kept = hash.replace(/lang=.*$/, `lang=${lang}`);
            check(s.hash === kept && s.link === kept, `link '${hash}' became address '${s.hash}', offered '${s.link}'`);
        } else {
            // The link the page offers keeps the language shown, so that it opens so for anyone.
            check(s.hash === `#ab=65&winkel=0&char=2&lang=${lang}` && s.link === s.hash, `languages ${languages}: address '${s.hash}', link '${s.link}'`);
        }
        await browserContext.close();
    }

    // The switch: remembered on the device, before the browser's list, after a link's language.
    {
        const { page, browserContext } = await newPage(browser, ['de']);
        await open(page, `${url}#ab=17&winkel=110&char=2`);
        await expectLanguage(page, 'German browser', 'de');
        // From the keyboard: Tab reaches the switch first, its focus is seen, Space presses it.
        await page.evaluate(() => document.activeElement?.blur());
        await page.keyboard.press('Tab');
        await page.keyboard.press('Tab');
        const focus = await page.evaluate(() => {
            const e = document.activeElement;
            const style = getComputedStyle(e);
            return [e.dataset.language, e.matches(':focus-visible'), style.outlineStyle, parseFloat(style.outlineWidth)];
        });
        check(focus[0] === 'en' && focus[1] && focus[2] !== 'none' && focus[3] >= 2, `second Tab stop and its focus: ${focus}`);
        await page.keyboard.press('Space');
        const switched = await expectLanguage(page, 'EN pressed', 'en');
        check(switched.hash === '#ab=17&winkel=110&char=2&lang=en' && switched.link === switched.hash,
            `after EN the address is '${switched.hash}', the link '${switched.link}'`);
        for (const [address, lang] of [[url, 'en'], [`${url}#lang=de`, 'de'], [url, 'en']]) {
            await open(page, address);
            await expectLanguage(page, `EN remembered, ${address}`, lang);
        }
        await page.click('#languages button[data-language="de"]');
        const back = await expectLanguage(page, 'DE pressed', 'de');
        check(back.hash === '#ab=65&winkel=0&char=2&lang=de', `a German chosen is kept in the link: '${back.hash}'`);
        await open(page, url);
        await expectLanguage(page, 'DE remembered', 'de');
        await browserContext.close();
    }

    // Every text in English, opened so and switched to at run time; German as it was, switched back.
    {
        const { page, browserContext } = await newPage(browser, ['de-DE']);
        await open(page, url);
        await exercise(page);
        const german = await everything(page);
        const hits = germanIn(german);
        const missing = GERMAN.filter((w) => !hits.has(w));
        check(missing.length === 0, `the German page lacks ${missing.join(', ')}: the walk does not see what it should`);

        await page.click('#languages button[data-language="en"]');
        await exercise(page);
        const switched = await everything(page);
        check(germanIn(switched).size === 0, `switched to English, German remains: ${[...germanIn(switched)]}: ` +
            `${switched.filter((t) => germanIn([t]).size > 0).join(' | ')}`);
        const empty = await page.$$eval('[data-word]', (list) => list.filter((e) => !e.textContent.trim()).map((e) => e.dataset.word));
        check(empty.length === 0, `page words left empty in English: ${empty}`);

        // Back to German: every text as the German page had it.
        await page.click('#languages button[data-language="de"]');
        await exercise(page);
        const again = await everything(page);
        const lost = [...new Set(german)].filter((t) => !again.includes(t));
        const gained = [...new Set(again)].filter((t) => !german.includes(t));
        check(lost.length === 0 && gained.length === 0, `German again differs: lost ${JSON.stringify(lost)}, gained ${JSON.stringify(gained)}`);
        await browserContext.close();
    }
    {
        const { page, browserContext } = await newPage(browser, ['en-GB']);
        await open(page, url);
        await exercise(page);
        const texts = await everything(page);
        check(germanIn(texts).size === 0, `the English page says German: ${[...germanIn(texts)]}: ` +
            `${texts.filter((t) => germanIn([t]).size > 0).join(' | ')}`);
        await axe(page, 'the English page');
        // The orchestra with its sections named in English, the English manifest, the same installed app.
        const picture = await page.$eval('#orchestra', (img) => [img.complete && img.naturalWidth, new URL(img.currentSrc).pathname]);
        check(picture[0] === 546 && picture[1].endsWith('/orchester-en-2x.webp'), `English picture ${picture}`);
        const client = await page.createCDPSession();
        const manifestEn = await client.send('Page.getAppManifest');
        const idEn = await client.send('Page.getAppId');
        await page.click('#languages button[data-language="de"]');
        const manifestDe = await client.send('Page.getAppManifest');
        const idDe = await client.send('Page.getAppId');
        check(manifestEn.url.endsWith('/manifest-en.webmanifest') && manifestEn.errors.length === 0 &&
            manifestDe.url.endsWith('/manifest.webmanifest') && manifestDe.errors.length === 0,
            `manifests ${manifestEn.url} ${JSON.stringify(manifestEn.errors)}, ${manifestDe.url} ${JSON.stringify(manifestDe.errors)}`);
        check(idEn.appId && idEn.appId === idDe.appId, `the app is ${idEn.appId} in English, ${idDe.appId} in German`);
        const germanPicture = await page.waitForFunction(() => {
            const img = document.getElementById('orchestra');
            return img.complete && new URL(img.currentSrc).pathname.endsWith('/orchester-2x.webp');
        }, { timeout: 3000 }).then(() => true, () => false);
        check(germanPicture, 'the German picture after switching back');
        await page.click('#languages button[data-language="en"]');
        await client.detach();

        // Offline: the English picture and manifest are kept with the rest.
        await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
            if (!navigator.serviceWorker.controller) {
                await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
            }
        });
        await server.stop();
        await page.reload();
        await page.waitForSelector('html[data-ready]', { timeout: 15000 });
        await expectLanguage(page, 'English without the server', 'en');
        const kept = await page.evaluate(async () => [
            await new Promise((resolve) => {
                const img = document.getElementById('orchestra');
                if (img.complete) resolve(img.naturalWidth);
                else img.addEventListener('load', () => resolve(img.naturalWidth), { once: true });
            }),
            (await fetch(document.querySelector('link[rel="manifest"]').href)).ok,
        ]);
        check(kept[0] === 546 && kept[1], `without the server: picture ${kept[0]} px wide, manifest fetched ${kept[1]}`);
        // A link followed while the page is open (the address changed): its pair, in its language.
        await page.evaluate(() => { location.hash = '#ab=17&winkel=110&char=2&lang=en'; });
        const followed = await page.waitForFunction(() => document.getElementById('angle75').textContent === '68°' &&
            location.hash === '#ab=17&winkel=110&char=2&lang=en', { timeout: 3000 }).then(() => true, () => false);
        check(followed, `a link followed in the open page: ${await page.evaluate(() => location.hash)}`);
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.screenshot({ path: join(shotDir, 'phone-en.png') });
        await browserContext.close();
    }

    // Both languages, each in a browser of the other: every thing called by its term, the stage
    // sentence for every pattern, and the page's numbers in one format.
    const again = await serve(siteDir);
    for (const [lang, languages] of [['de', ['en-US']], ['en', ['de-DE']]]) {
        const { page, browserContext } = await newPage(browser, languages);
        await open(page, `${again.url}#ab=17&winkel=110&char=2&lang=${lang}`);
        await expectLanguage(page, `terms in ${lang}`, lang);
        await glossaryRows(page, lang);
        await stageSentences(page, lang);
        await numberFormat(page, lang);
        await browserContext.close();
    }
    await again.stop();

    // A module that cannot be loaded, said in the link's language.
    {
        const failing = await serve(siteDir, { status: { '/saw.wasm': 404 } });
        const { page, browserContext } = await newPage(browser, ['de']);
        page.removeAllListeners('console'); // the failed fetch is logged
        await open(page, `${failing.url}#lang=en`);
        const said = await page.$eval('#failureText', (e) => e.textContent);
        check(said === 'The calculation module could not be loaded (the server answered 404). Without it the page shows no angles.',
            `failure in English: '${said}'`);
        await page.click('#languages button[data-language="de"]');
        const german = await page.$eval('#failureText', (e) => e.textContent);
        check(german === 'Das Rechenmodul konnte nicht geladen werden (Antwort des Servers: 404). Ohne es zeigt die Seite keine Winkel.',
            `failure switched to German: '${german}'`);
        await browserContext.close();
        await failing.stop();
    }
} finally {
    await browser.close();
    await server.stop().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
}

finish(`; screenshot in ${shotDir}`);
