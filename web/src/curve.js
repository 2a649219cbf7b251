// The localisation curve: where a source at each angle beside the middle lands between the
// loudspeakers, with the points where it reaches three quarters of the way and the loudspeaker.
import { word } from './words.js';

const SVG = 'http://www.w3.org/2000/svg';

export function svg(parent, name, attributes, text) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    parent.append(element);
    return element;
}

// A text changed in place: the element's one text node keeps its place in the layout.
function setText(element, text) {
    if (element.firstChild) element.firstChild.data = text;
    else element.textContent = text;
}

// The frame: source angle 0..90 across, the phantom source's shift from the middle (0 %) to one
// loudspeaker (100 %) up, each axis named by its term; the shift's name above the frame, where it
// has the width it needs.
const PLOT = { left: 44, right: 326, top: 30, bottom: 192 };
const plotX = (sourceDeg) => PLOT.left + ((PLOT.right - PLOT.left) * sourceDeg) / 90;
const plotY = (percent) => PLOT.bottom - ((PLOT.bottom - PLOT.top) * percent) / 100;

export function createCurve(picture, caption) {
    let marks = null;
    let line = null;
    let sounding = null;
    let lastCurve = null;
    let lastSound = null;
    let kept = null;
    let lastKept = null;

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
        svg(picture, 'text', { class: 'axis-text axis-name', x: (PLOT.left + PLOT.right) / 2, y: PLOT.bottom + 30, 'text-anchor': 'middle' },
            `${word('curveAxis')} (°)`);
        svg(picture, 'text', { class: 'axis-text axis-name', x: 4, y: 12, 'text-anchor': 'start' }, `${word('curveShift')} (%)`);
        marks = svg(picture, 'g', {});
        // The kept pair's curve, dashed, under the current one.
        kept = svg(picture, 'path', { class: 'line kept' });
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

    // The mark of each step (75 % and 100 %): a line down to the axis, a point and its text, made
    // once and moved, so that a change of the steps changes attributes and text only.
    const markOf = {};
    function placeMark(kind, step, percent) {
        if (!markOf[kind]) {
            const group = svg(marks, 'g', {});
            markOf[kind] = {
                group,
                line: svg(group, 'line', { class: `mark-${kind}` }),
                point: svg(group, 'circle', { class: `text-${kind}`, r: 3.5 }),
                text: svg(group, 'text', { class: `text-${kind}` }),
            };
        }
        const { group, line: stroke, point, text } = markOf[kind];
        if (step === 0) {
            // Hidden, and without the text of a step it no longer shows.
            group.setAttribute('display', 'none');
            setText(text, '');
            return;
        }
        group.removeAttribute('display');
        const x = plotX(step);
        const y = plotY(percent);
        const right = step > 70;
        for (const [element, attributes] of [
            [stroke, { x1: x, x2: x, y1: y, y2: PLOT.bottom }],
            [point, { cx: x, cy: y }],
            [text, { x: x + (right ? -6 : 6), y: y + (kind === 'full' ? -6 : 14), 'text-anchor': right ? 'end' : 'start' }],
        ]) {
            for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
        }
        setText(text, word('curveMark', percent, step));
    }

    function pathOf(c) {
        let d = '';
        for (let s = 0; s < c.positionDeg.length; ++s) {
            // positionDeg: the phantom source on a +-30 degree loudspeaker base, at most in the loudspeaker.
            d += `${s === 0 ? 'M' : 'L'}${plotX(s).toFixed(2)} ${plotY((c.positionDeg[s] / 30) * 100).toFixed(2)}`;
        }
        return d;
    }

    // The curve of the pair kept for comparison, or null for none.
    function drawKept(c) {
        if (!marks) frame();
        lastKept = c;
        if (c) kept.setAttribute('d', pathOf(c));
        else kept.removeAttribute('d');
    }

    // c: the module's curve of the pair (positionDeg per source angle 0..90, step75, step100).
    let lastSteps = '';
    let lastPath = '';
    function draw(c) {
        if (!marks) frame();
        lastCurve = c;
        const d = pathOf(c);
        if (d !== lastPath) {
            lastPath = d;
            line.setAttribute('d', d);
        }
        // The marks and the sentence change only where the steps do, which most slider steps leave.
        const steps = `${c.step75},${c.step100}`;
        if (steps === lastSteps) return;
        lastSteps = steps;
        placeMark('part', c.step75, 75);
        placeMark('full', c.step100, 100);
        if (c.step100 !== 0) setText(caption, word('curveBoth', c.step100, c.step75));
        else if (c.step75 !== 0) setText(caption, word('curvePart', c.step75));
        else setText(caption, word('curveNone'));
    }

    // The words of the frame, the marks and the sentence anew, in the language set now.
    function relabel() {
        marks = null;
        for (const kind of Object.keys(markOf)) delete markOf[kind];
        lastSteps = '';
        lastPath = '';
        if (lastCurve) draw(lastCurve);
        if (lastKept) drawKept(lastKept);
        if (lastSound !== null) sound(lastSound);
    }

    return { draw, drawKept, sound, relabel };
}
