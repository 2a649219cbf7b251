// The stage question: how wide the ensemble is and how far its front row stands from the pair gives
// the full angle the stage needs, and the module offers the pairs of the chosen pattern that come
// nearest to it, one row per distinct answer, and draws them as a line over spacing and axis angle.
// A tap on a row, or near the line, takes that pair.
import { createStageChart } from './stagechart.js';
import { word } from './words.js';

// A number with its unit, which a line never breaks ("75 %: 86°", "≥ 180°").
function unbroken(text) {
    const span = document.createElement('span');
    span.className = 'unbroken';
    span.textContent = text;
    return span;
}

// The axis angles a row stands for: "jeder Winkel" where the axis angle changes nothing (omnis),
// "100–180°" for a run of some, "110°" for one.
function axisText(model, r) {
    if (r.anyAxisAngle) return model.anyAngleWord();
    return r.firstAxisAngleDeg === r.lastAxisAngleDeg ? `${r.firstAxisAngleDeg}°` : `${r.firstAxisAngleDeg}–${r.lastAxisAngleDeg}°`;
}

// model: the module; captionOf(preset): a preset's caption; choose(row): takes a pair; told(text):
// the announcer's "later"; picture: the chart's <svg>, heading: its heading.
export function createStage({ model, captionOf, width, distance, sentence, list, choose, told, picture, heading }) {
    let rows = [];
    let pair = null;
    const chart = createStageChart({
        picture, take: (taken) => choose({ spacingCm: taken.ab, axisAngleDeg: taken.winkel, pattern: taken.char }),
    });

    // "86 cm, 0° → 74° (75 %: 38°)", "86 cm, jeder Winkel → 74° (75 %: 38°)": the line breaks only
    // between the numbers with their units.
    function rowText(r) {
        const part = r.angle75 < 0 ? [unbroken('75 %'), ` ${model.shownAngle(r.angle75)}`]
            : [unbroken(`75 %: ${model.shownAngle(r.angle75)}`)];
        return [unbroken(`${r.spacingCm} cm`), ', ', unbroken(axisText(model, r)), ' ', unbroken(`→ ${model.shownAngle(r.angle100)}`),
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
            chart.show(pattern, null, () => [], word('stageChartNone'));
            heading.textContent = word('stageHeading');
            return;
        }
        if (w.error || d.error) {
            sentence.textContent = word('stageAsk');
            chart.show(pattern, null, () => [], word('stageChartNone'));
            heading.textContent = word('stageHeading');
            return;
        }
        const offer = model.stageOffer(w.metres, d.metres, pattern);
        sentence.textContent = model.stageSentence(offer.wantedDeg, offer.distanceDeg === 0, pattern);
        chart.show(pattern, offer.wantedDeg, () => model.stageLine(pattern, offer.wantedDeg),
            word('stageChart', offer.wantedDeg, model.patternForm(pattern, 'inSentence')));
        heading.textContent = word('stageChartHeading', offer.wantedDeg);
        rows = offer.rows;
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

    // Shows which of the offered pairs is the pair now: a row that stands for several axis angles is
    // where the pair has its spacing and pattern and one of the axis angles the row was found for (any,
    // for omnis; else those of its run, every 10°).
    function mark(current) {
        pair = current;
        chart.mark(current);
        rows.forEach((r, i) => {
            const chosen = !!pair && r.spacingCm === pair.ab && r.pattern === pair.char &&
                (r.anyAxisAngle || (pair.winkel >= r.firstAxisAngleDeg && pair.winkel <= r.lastAxisAngleDeg &&
                    (r.firstAxisAngleDeg === r.lastAxisAngleDeg || pair.winkel % 10 === 0)));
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

    return { update, mark, setKept: chart.setKept, chart };
}
