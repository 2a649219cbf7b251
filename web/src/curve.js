// The localisation curve: where a source at each angle beside the middle lands between the
// loudspeakers, with the points where it reaches three quarters of the way and the loudspeaker.
import { word } from './words.js';

const SVG = 'http://www.w3.org/2000/svg';

function svg(parent, name, attributes, text) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    parent.append(element);
    return element;
}

// The frame: source angle 0..90 across, the phantom source from the middle (0 %) to one loudspeaker
// (100 %) up.
const PLOT = { left: 44, right: 326, top: 14, bottom: 176 };
const plotX = (sourceDeg) => PLOT.left + ((PLOT.right - PLOT.left) * sourceDeg) / 90;
const plotY = (percent) => PLOT.bottom - ((PLOT.bottom - PLOT.top) * percent) / 100;

export function createCurve(picture, caption) {
    let marks = null;
    let line = null;
    let sounding = null;
    let lastCurve = null;
    let lastSound = null;

    function frame() {
        picture.replaceChildren();
        for (const percent of [0, 25, 50, 75, 100]) {
            svg(picture, 'line', { class: 'grid', x1: PLOT.left, x2: PLOT.right, y1: plotY(percent), y2: plotY(percent) });
            svg(picture, 'text', { class: 'axis-text', x: PLOT.left - 4, y: plotY(percent) + 4, 'text-anchor': 'end' }, `${percent} %`);
        }
        for (const source of [0, 15, 30, 45, 60, 75, 90]) {
            svg(picture, 'line', { class: 'grid', x1: plotX(source), x2: plotX(source), y1: PLOT.top, y2: PLOT.bottom });
            svg(picture, 'text', { class: 'axis-text', x: plotX(source), y: PLOT.bottom + 14, 'text-anchor': 'middle' }, `${source}°`);
        }
        svg(picture, 'text', { class: 'axis-text', x: (PLOT.left + PLOT.right) / 2, y: PLOT.bottom + 30, 'text-anchor': 'middle' },
            word('curveAxis'));
        marks = svg(picture, 'g', {});
        line = svg(picture, 'path', { class: 'line' });
        sounding = svg(picture, 'g', { class: 'sounding' });
    }

    // The source that sounds now (degrees, either side; null for none): where it lands on the curve.
    function sound(sourceDeg) {
        if (!marks) frame();
        lastSound = sourceDeg;
        sounding.replaceChildren();
        if (sourceDeg === null || !lastCurve) return;
        const off = Math.min(90, Math.abs(sourceDeg));
        const y = plotY((lastCurve.positionDeg[Math.round(off)] / 30) * 100);
        svg(sounding, 'line', { x1: plotX(off), x2: plotX(off), y1: PLOT.top, y2: PLOT.bottom });
        svg(sounding, 'circle', { cx: plotX(off), cy: y, r: 5 });
    }

    // c: the module's curve of the pair (positionDeg per source angle 0..90, step75, step100).
    let lastSteps = '';
    function draw(c) {
        if (!marks) frame();
        lastCurve = c;
        let d = '';
        for (let s = 0; s < c.positionDeg.length; ++s) {
            // positionDeg: the phantom source on a +-30 degree loudspeaker base, at most in the loudspeaker.
            d += `${s === 0 ? 'M' : 'L'}${plotX(s).toFixed(2)} ${plotY((c.positionDeg[s] / 30) * 100).toFixed(2)}`;
        }
        line.setAttribute('d', d);
        // The marks and the sentence change only where the steps do, which most slider steps leave.
        const steps = `${c.step75},${c.step100}`;
        if (steps === lastSteps) return;
        lastSteps = steps;
        marks.replaceChildren();
        const mark = (step, percent, kind) => {
            if (step === 0) return;
            svg(marks, 'line', { class: `mark-${kind}`, x1: plotX(step), x2: plotX(step), y1: plotY(percent), y2: PLOT.bottom });
            svg(marks, 'circle', { class: `text-${kind}`, cx: plotX(step), cy: plotY(percent), r: 3.5 });
            const right = step > 70;
            svg(marks, 'text', { class: `text-${kind}`, x: plotX(step) + (right ? -6 : 6), y: plotY(percent) + (kind === 'full' ? -6 : 14),
                'text-anchor': right ? 'end' : 'start' }, word('curveMark', percent, step));
        };
        mark(c.step75, 75, 'part');
        mark(c.step100, 100, 'full');
        if (c.step100 !== 0) caption.textContent = word('curveBoth', c.step100, c.step75);
        else if (c.step75 !== 0) caption.textContent = word('curvePart', c.step75);
        else caption.textContent = word('curveNone');
    }

    // The words of the frame, the marks and the sentence anew, in the language set now.
    function relabel() {
        marks = null;
        lastSteps = '';
        if (lastCurve) draw(lastCurve);
        if (lastSound !== null) sound(lastSound);
    }

    return { draw, sound, relabel };
}
