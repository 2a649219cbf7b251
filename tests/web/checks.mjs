// What the browser tests share: checks that count what they looked at and what failed (a failure is
// printed as "FAIL [where]: what"), the tally and exit code at the end, and axe-core's serious and
// critical violations on a page.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const tally = { checks: 0, failures: 0, where: '' };

export function check(ok, message) {
    ++tally.checks;
    if (!ok) {
        ++tally.failures;
        console.log(tally.where ? `FAIL [${tally.where}]: ${message}` : `FAIL: ${message}`);
    }
    return ok;
}

// Names the part of the run that the following failures belong to ("phone: controls").
export function checking(where) {
    tally.where = where;
}

// The tally, with what else the run has to say, and the end of the run: exit code 0 only without a failure.
export function finish(more = '') {
    console.log(`${tally.checks} checks, ${tally.failures} failed${more}`);
    process.exit(tally.failures === 0 ? 0 : 1);
}

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe-core's rules on the page as it is now: its serious and critical violations, each with up to
// three of the elements concerned.
export async function seriousViolations(page) {
    await page.evaluate(axeSource);
    return page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations
        .filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`));
}

// A checksum of a render's float bits (FNV-1a over both channels), the same in Node and in the page:
// CHECKSUM is its source, for page.evaluate, and checksum the function itself.
export const CHECKSUM = `(left, right) => {
    let h = 2166136261;
    for (const channel of [left, right]) {
        const bits = new Uint32Array(channel.buffer, channel.byteOffset, channel.length);
        for (let i = 0; i < bits.length; ++i) h = Math.imul(h ^ bits[i], 16777619) >>> 0;
    }
    return h;
}`;
export const checksum = eval(CHECKSUM); // eslint-disable-line no-eval
