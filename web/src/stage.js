// The stage question: how wide the ensemble is and how far its front row stands from the pair gives
// the full angle the stage needs, and the module offers the pairs of the chosen pattern that come
// nearest to it. A tap on one takes it.
import { word } from './words.js';

// A number with its unit, which a line never breaks ("75 %: 86°", "≥ 180°").
function unbroken(text) {
    const span = document.createElement('span');
    span.className = 'unbroken';
    span.textContent = text;
    return span;
}

// model: the module; captionOf(preset): a preset's caption; choose(row): takes a pair; told(text):
// the announcer's "later".
export function createStage({ model, captionOf, width, distance, sentence, list, choose, told }) {
    let rows = [];
    let pair = null;

    // "86 cm, 0° → 74° (75 %: 38°)": the line breaks only between the numbers with their units.
    function rowText(r) {
        const part = r.angle75 < 0 ? [unbroken('75 %'), ` ${model.shownAngle(r.angle75)}`]
            : [unbroken(`75 %: ${model.shownAngle(r.angle75)}`)];
        return [unbroken(`${r.spacingCm} cm`), ', ', unbroken(`${r.axisAngleDeg}°`), ' ', unbroken(`→ ${model.shownAngle(r.angle100)}`),
            ' (', ...part, ')'];
    }

    // pattern: the pair's pattern, whose pairs are offered.
    function update(pattern) {
        list.replaceChildren();
        rows = [];
        let w;
        let d;
        try {
            w = model.readLength(width.value);
            d = model.readLength(distance.value);
        } catch (error) {
            // A text the module refuses to read: its words stand where the answer would.
            if (error.name !== 'ModelRefusal') throw error;
            sentence.textContent = error.message;
            return;
        }
        if (w.error || d.error) {
            sentence.textContent = word('stageAsk');
            return;
        }
        const offer = model.stageOffer(w.metres, d.metres, pattern);
        sentence.textContent = model.stageSentence(offer.wantedDeg, offer.distanceDeg === 0, pattern);
        rows = offer.pairs;
        for (const r of rows) {
            const item = document.createElement('li');
            const button = document.createElement('button');
            button.type = 'button';
            // The button's name is its visible text, the preset's name first where it is one.
            if (r.preset >= 0) {
                const strong = document.createElement('span');
                strong.className = 'preset';
                strong.textContent = `${captionOf(r.preset)}: `;
                button.append(strong);
            }
            button.append(...rowText(r));
            button.addEventListener('click', () => choose(r));
            item.append(button);
            list.append(item);
        }
        mark(pair);
    }

    // Shows which of the offered pairs is the pair now.
    function mark(current) {
        pair = current;
        rows.forEach((r, i) => {
            const chosen = !!pair && r.spacingCm === pair.ab && r.axisAngleDeg === pair.winkel && r.pattern === pair.char;
            const button = list.children[i].firstChild;
            if (button.getAttribute('aria-pressed') !== String(chosen)) button.setAttribute('aria-pressed', String(chosen));
        });
    }

    // Typing redraws the answer at once; it is told once the typing rests.
    for (const field of [width, distance]) {
        field.addEventListener('input', () => {
            update(pair.char);
            told(() => sentence.textContent, 900);
        });
    }

    return { update, mark };
}
