// The stage's answer as a picture: over spacing (across) and axis angle (up), the chosen pattern's line
// where the pairs give the full angle the stage needs, as sra-table's chart draws it. The current pair
// is a filled point, a pair kept for comparison a hollow one named "A". A tap near the line takes the
// pair there; the buttons of the stage question are the same answer for the keyboard and a screen
// reader, so the picture itself is an image with a text.
import { svg } from './curve.js';
import { word } from './words.js';

const MAX_SPACING_CM = 300;
const MAX_AXIS_DEG = 180;
const PLOT = { left: 50, right: 330, top: 12, bottom: 184 };
const plotX = (cm) => PLOT.left + ((PLOT.right - PLOT.left) * cm) / MAX_SPACING_CM;
const plotY = (deg) => PLOT.bottom - ((PLOT.bottom - PLOT.top) * deg) / MAX_AXIS_DEG;

// How far from the line (in the picture's units, about CSS pixels on a phone) a tap still takes it.
export const TAKE_WITHIN = 16;

// The point of a polyline (picture units) nearest to p: { x, y, d }.
function nearestOn(points, p) {
    let best = null;
    for (let i = 0; i < points.length; ++i) {
        const a = points[i];
        const b = points[Math.min(i + 1, points.length - 1)];
        const dx = b.x - a.x;
        const dy = b.y - a.y;
        const length2 = dx * dx + dy * dy;
        const t = length2 === 0 ? 0 : Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2));
        const x = a.x + t * dx;
        const y = a.y + t * dy;
        const d = Math.hypot(p.x - x, p.y - y);
        if (!best || d < best.d) best = { x, y, d };
    }
    return best;
}

// picture: the <svg>; take(pair): takes { ab, winkel } of the chart's pattern.
export function createStageChart({ picture, take }) {
    let lines = [];
    let current = null;
    let kept = null;
    let levelDeg = null;
    let pattern = 0;
    let layer = null;

    function frame() {
        picture.replaceChildren();
        picture.setAttribute('viewBox', '0 0 340 222');
        for (const cm of [0, 50, 100, 150, 200, 250, 300]) {
            svg(picture, 'line', { class: 'grid', x1: plotX(cm), x2: plotX(cm), y1: PLOT.top, y2: PLOT.bottom });
            svg(picture, 'text', { class: 'axis-text', x: plotX(cm), y: PLOT.bottom + 14, 'text-anchor': 'middle' }, `${cm}`);
        }
        for (const deg of [0, 45, 90, 135, 180]) {
            svg(picture, 'line', { class: 'grid', x1: PLOT.left, x2: PLOT.right, y1: plotY(deg), y2: plotY(deg) });
            svg(picture, 'text', { class: 'axis-text', x: PLOT.left - 4, y: plotY(deg) + 4, 'text-anchor': 'end' }, `${deg}°`);
        }
        svg(picture, 'text', { class: 'axis-text axis-name', x: (PLOT.left + PLOT.right) / 2, y: PLOT.bottom + 30, 'text-anchor': 'middle' },
            `${word('spacing')} (cm)`);
        svg(picture, 'text', {
            class: 'axis-text axis-name', x: 0, y: 0, 'text-anchor': 'middle',
            transform: `translate(10 ${(PLOT.top + PLOT.bottom) / 2}) rotate(-90)`,
        }, `${word('angle')} (°)`);
        layer = svg(picture, 'g', {});
    }

    // The line in the model's own numbers (spacing in cm, axis angle in degrees) under one transform,
    // so that the path holds the points exactly as the module gave them.
    function drawLine() {
        const sx = (PLOT.right - PLOT.left) / MAX_SPACING_CM;
        const sy = (PLOT.bottom - PLOT.top) / MAX_AXIS_DEG;
        const group = svg(layer, 'g', { transform: `matrix(${sx} 0 0 ${-sy} ${PLOT.left} ${PLOT.bottom})` });
        for (const points of lines) {
            const d = points.map((p, i) => `${i === 0 ? 'M' : 'L'}${p.x} ${p.y}`).join('');
            svg(group, 'path', { class: 'stage-line', d, 'vector-effect': 'non-scaling-stroke' });
        }
    }

    // A pair's mark, made once and moved (a slider's step moves the pair now): hidden where there is
    // no pair of the chart's pattern to mark.
    const marks = {};
    function placePair(pair, kind) {
        if (!marks[kind]) {
            const group = svg(layer, 'g', {});
            marks[kind] = { group, point: svg(group, 'circle', { class: `pair-${kind}`, r: kind === 'kept' ? 6.5 : 5 }) };
            if (kind === 'kept') marks[kind].label = svg(group, 'text', { class: 'pair-kept-label' }, 'A');
        }
        const { group, point, label } = marks[kind];
        if (!pair || pair.char !== pattern) {
            group.setAttribute('display', 'none');
            return;
        }
        group.removeAttribute('display');
        const x = plotX(pair.ab);
        const y = plotY(pair.winkel);
        point.setAttribute('cx', x);
        point.setAttribute('cy', y);
        if (label) {
            const left = x > 300;
            label.setAttribute('x', x + (left ? -10 : 10));
            label.setAttribute('y', y - 8);
            label.setAttribute('text-anchor', left ? 'end' : 'start');
        }
    }

    function redraw() {
        if (!layer) frame();
        layer.replaceChildren();
        for (const kind of Object.keys(marks)) delete marks[kind];
        drawLine();
        placePair(kept, 'kept');
        placePair(current, 'current');
    }

    // The line of one pattern at the stage's angle (null: no angle, no line); lineOf() asks the module
    // for it. The first line of a pattern searches the pattern's whole grid once, which takes a moment
    // (a tenth of a second and more on a phone), so the line is drawn after the frame that shows the
    // rows and the pattern chosen. data-drawn says which line the picture shows.
    let pending = 0;
    function show(patternShown, angleDeg, lineOf, label) {
        cancelAnimationFrame(pending);
        pending = requestAnimationFrame(() => setTimeout(() => {
            pattern = patternShown;
            levelDeg = angleDeg;
            lines = angleDeg === null ? [] : lineOf();
            picture.setAttribute('aria-label', label);
            // Drawn anew, frame and all: the words of its axes follow the language.
            layer = null;
            redraw();
            picture.dataset.drawn = `${pattern},${angleDeg}`;
        }, 0));
    }

    // The pair now ({ ab, winkel, char }): marked where it is of the chart's pattern.
    function mark(pair) {
        current = pair ? { ab: pair.ab, winkel: pair.winkel, char: pair.char } : null;
        if (layer) placePair(current, 'current');
    }

    // The pair kept for comparison ({ ab, winkel, char } or null): a hollow, dashed point named "A",
    // drawn where it is of the chart's pattern.
    function setKept(pair) {
        kept = pair ? { ab: pair.ab, winkel: pair.winkel, char: pair.char } : null;
        if (layer) placePair(kept, 'kept');
    }

    // A tap: the nearest point of the line, within TAKE_WITHIN, rounded to whole centimetres and degrees
    // (halves up), which is a pair the controls can hold.
    function pairAt(clientX, clientY) {
        const matrix = picture.getScreenCTM();
        if (!matrix || !lines.length) return null;
        const p = new DOMPoint(clientX, clientY).matrixTransform(matrix.inverse());
        let best = null;
        for (const points of lines) {
            const near = nearestOn(points.map((q) => ({ x: plotX(q.x), y: plotY(q.y) })), p);
            if (near && (!best || near.d < best.d)) best = near;
        }
        if (!best || best.d > TAKE_WITHIN) return null;
        const toCm = ((best.x - PLOT.left) * MAX_SPACING_CM) / (PLOT.right - PLOT.left);
        const toDeg = ((PLOT.bottom - best.y) * MAX_AXIS_DEG) / (PLOT.bottom - PLOT.top);
        return {
            ab: Math.min(MAX_SPACING_CM, Math.max(0, Math.round(toCm))),
            winkel: Math.min(MAX_AXIS_DEG, Math.max(0, Math.round(toDeg))),
            char: pattern,
        };
    }

    picture.addEventListener('click', (event) => {
        const pair = pairAt(event.clientX, event.clientY);
        if (pair) take(pair);
    });

    return { show, mark, setKept, pairAt, get levelDeg() { return levelDeg; } };
}
