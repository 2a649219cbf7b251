// The orchestra from above with the pair and its two recording angles drawn over it, at the places
// the program draws them. The orchestra is a picture of its own; the drawing over it is an SVG in the
// picture's coordinates whose shapes are made once and moved, so a change touches a few attributes
// and the browser rasterises only what moved, with no bitmap of the whole scene to copy every frame.

// The program's picture coordinates: the orchestra picture is 546 x 442, the microphones' circles
// have their top at row 362, the angles open from two rows above them.
const PICTURE_WIDTH = 546;
const PICTURE_HEIGHT = 442;
const MIC_TOP = 362;
const APEX_Y = MIC_TOP - 2;
const MODEL_RIGHT_ANGLE = 1.5708; // the overlay's quarter turn, as the program draws it

// The angles' lines in the program's colours; the labels in darker inks on a light plate of their
// own, so that they read over any part of the picture.
const FULL_LINE = '#343434';
const PART_LINE = '#ff3434';
const FULL_TEXT = '#2a2a2a';
const PART_TEXT = '#b3141b';
const PLATE = '#ffffff';
const SOUNDING = '#b05000'; // the source that sounds while the row plays, apart from the angles' colours
const LABEL_FONT = 'system-ui, "DejaVu Sans", sans-serif';

const SVG = 'http://www.w3.org/2000/svg';

// One recording angle's two edges from the apex, each as long as the picture is high, as polyline
// points (left end, apex, right end).
function edgePoints(halfAngle) {
    const theta = MODEL_RIGHT_ANGLE - halfAngle;
    const dx = PICTURE_HEIGHT * Math.cos(theta);
    const dy = PICTURE_HEIGHT * Math.sin(theta);
    const middle = PICTURE_WIDTH / 2;
    return `${middle - dx},${APEX_Y - dy} ${middle},${APEX_Y} ${middle + dx},${APEX_Y - dy}`;
}

// Where a kept pair's label of `textWidth` sits: beside its right edge, `along` of the way out; where
// it would leave the picture, ending at the picture's right side above the edge.
function edgeLabelAt(halfAngle, along, textWidth, fontSize) {
    const theta = MODEL_RIGHT_ANGLE - halfAngle;
    const x = PICTURE_WIDTH / 2 + along * PICTURE_HEIGHT * Math.cos(theta) + 6;
    const y = APEX_Y - along * PICTURE_HEIGHT * Math.sin(theta);
    const top = Math.min(APEX_Y - 8, Math.max(fontSize, y));
    return x + textWidth <= PICTURE_WIDTH - 6 ? [x, top, 'start'] : [PICTURE_WIDTH - 6, Math.max(fontSize, top - fontSize * 0.4), 'end'];
}

export function createScene(svg) {
    svg.setAttribute('viewBox', `0 0 ${PICTURE_WIDTH} ${PICTURE_HEIGHT}`);
    const shape = (name, attributes) => {
        const element = document.createElementNS(SVG, name);
        for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
        svg.append(element);
        return element;
    };
    // In the order they are painted: the angles, the sounding source, the pair, the labels' plate
    // and the labels. Behind them all, while a pair is kept for comparison, its angles and their
    // labels (see keptAngles).
    const part = shape('polyline', { class: 'angle-part', fill: 'none', stroke: PART_LINE, 'stroke-width': 2 });
    const full = shape('polyline', { class: 'angle-full', fill: 'none', stroke: FULL_LINE, 'stroke-width': 2 });
    const sourceLine = shape('line', { class: 'source', stroke: SOUNDING, 'stroke-width': 3, 'stroke-dasharray': '6 4' });
    const sourceDot = shape('circle', { class: 'source', r: 9, fill: SOUNDING });
    const microphones = [0, 1].map(() => ({
        capsule: shape('circle', { r: 8, cy: MIC_TOP + 8, fill: '#ffffff', stroke: '#1f1f1f', 'stroke-width': 2 }),
        axis: shape('line', { y1: MIC_TOP + 8, stroke: '#1f1f1f', 'stroke-width': 2 }),
    }));
    const plate = shape('rect', { class: 'plate', x: 0, rx: 4, fill: PLATE });
    const labels = [FULL_TEXT, PART_TEXT].map((ink) => {
        const text = shape('text', { class: 'label', x: 20, fill: ink, 'font-weight': 600, 'font-family': LABEL_FONT });
        text.append('');
        return text;
    });

    // An attribute written only when it differs, so that an unchanged shape is not painted again.
    const set = (element, name, value) => {
        const text = `${value}`;
        if (element.getAttribute(name) !== text) element.setAttribute(name, text);
    };
    const shown = (element, visible) => set(element, 'visibility', visible ? 'visible' : 'hidden');

    // The drawing's width on the screen in CSS pixels, kept by a ResizeObserver so that a redraw
    // never waits for the layout: the labels are never smaller than 12 px on the screen.
    let cssWidth = PICTURE_WIDTH;
    let last = null;
    let sounding = null;
    // The labels' widths, measured once per text and size in the same font, for their plate.
    const measure = new OffscreenCanvas(1, 1).getContext('2d');
    const widths = new Map();
    const width = (text, fontSize) => {
        const key = `${fontSize} ${text}`;
        if (!widths.has(key)) {
            measure.font = `600 ${fontSize}px ${LABEL_FONT}`;
            widths.set(key, measure.measureText(text).width);
        }
        return widths.get(key);
    };

    // One recording angle: two edges from the apex, each as long as the picture is high.
    function angle(line, halfAngle) {
        set(line, 'points', edgePoints(halfAngle));
    }

    // The kept pair's angles, thin and dashed, with their labels: made when a pair is first kept and
    // in the drawing, first of all, only while there is one.
    let keptGroup = null;
    let keptFull;
    let keptPart;
    let keptLabels;
    function keptShapes() {
        if (keptGroup) return;
        keptGroup = document.createElementNS(SVG, 'g');
        keptGroup.setAttribute('class', 'kept');
        const inGroup = (name, attributes) => {
            const element = shape(name, attributes);
            keptGroup.append(element);
            return element;
        };
        keptPart = inGroup('polyline', { class: 'kept-part', fill: 'none', stroke: PART_LINE, 'stroke-width': 1.25, 'stroke-dasharray': '7 5' });
        keptFull = inGroup('polyline', { class: 'kept-full', fill: 'none', stroke: FULL_LINE, 'stroke-width': 1.25, 'stroke-dasharray': '7 5' });
        keptLabels = [FULL_TEXT, PART_TEXT].map((ink) => {
            const text = inGroup('text', { class: 'kept-label', fill: ink, 'font-weight': 600, stroke: PLATE, 'stroke-width': 3, 'paint-order': 'stroke', 'font-family': LABEL_FONT });
            text.append('');
            return text;
        });
    }

    // kept: { answer, labels: [full, part] } or null for none. The same kept pair at the same size is
    // drawn already: a step of B's slider touches nothing of A.
    let keptDrawn = null;
    let keptFont = 0;
    function keptAngles(kept, fontSize) {
        if (kept === keptDrawn && fontSize === keptFont) return;
        keptDrawn = kept;
        keptFont = fontSize;
        if (kept === null) {
            keptGroup?.remove();
            return;
        }
        keptShapes();
        if (keptGroup.parentNode !== svg) svg.prepend(keptGroup);
        const part = kept.answer.angle75 >= 0;
        shown(keptFull, true);
        shown(keptPart, part);
        keptLabels.forEach((label, i) => shown(label, i === 0 || part));
        angle(keptFull, kept.answer.halfAngle100);
        if (part) angle(keptPart, kept.answer.halfAngle75);
        [[kept.answer.halfAngle100, 0.9], [kept.answer.halfAngle75, 0.6]].forEach(([half, along], i) => {
            const label = keptLabels[i];
            const text = i === 0 || part ? kept.labels[i] : '';
            if (label.firstChild.data !== text) label.firstChild.data = text;
            const [x, y, anchor] = edgeLabelAt(half, along, width(text, fontSize), fontSize);
            set(label, 'x', x);
            set(label, 'y', y);
            set(label, 'text-anchor', anchor);
            set(label, 'font-size', fontSize);
        });
    }

    // A microphone: its capsule and a stroke along its axis, turned half the axis angle outwards.
    function microphone({ capsule, axis }, x, turnDeg) {
        const turn = (turnDeg * Math.PI) / 180;
        set(capsule, 'cx', x);
        set(axis, 'x1', x);
        set(axis, 'x2', x + 16 * Math.sin(turn));
        set(axis, 'y2', MIC_TOP + 8 - 16 * Math.cos(turn));
    }

    // The source that sounds now: a line from the pair in its direction (degrees from the centre line,
    // negative to the left) and a dot where it stands in the orchestra.
    function source(sourceDeg) {
        shown(sourceLine, sourceDeg !== null);
        shown(sourceDot, sourceDeg !== null);
        if (sourceDeg === null) return;
        const theta = (sourceDeg * Math.PI) / 180;
        const reach = PICTURE_HEIGHT * 0.55;
        const x = PICTURE_WIDTH / 2 + reach * Math.sin(theta);
        const y = APEX_Y - reach * Math.cos(theta);
        set(sourceLine, 'x1', PICTURE_WIDTH / 2);
        set(sourceLine, 'y1', APEX_Y);
        set(sourceLine, 'x2', x);
        set(sourceLine, 'y2', y);
        set(sourceDot, 'cx', x);
        set(sourceDot, 'cy', y);
    }

    // view: { answer (the module's angles and half angles), ab, winkel, labels: [full, part or ''],
    // kept: the pair kept for comparison ({ answer, labels: [full, part] }) or null }
    function draw(view = last) {
        last = view;
        // Nothing is drawn until the module has given the first angles.
        svg.style.display = view ? '' : 'none';
        if (!view) return;
        const { answer, ab, winkel } = view;
        shown(part, answer.angle75 >= 0);
        if (answer.angle75 >= 0) angle(part, answer.halfAngle75);
        angle(full, answer.halfAngle100);
        source(sounding);
        // The pair: a third of the spacing either side of the middle, as in the program's scene.
        const middle = PICTURE_WIDTH / 2;
        microphone(microphones[0], middle - ab / 3, -winkel / 2);
        microphone(microphones[1], middle + ab / 3, winkel / 2);
        // The labels at the program's places.
        const fontSize = Math.max(13, 12 / (cssWidth / PICTURE_WIDTH));
        keptAngles(view.kept ?? null, fontSize);
        const lines = [[view.labels[0], MIC_TOP + 35]];
        if (view.labels[1]) lines.push([view.labels[1], MIC_TOP + 35 + Math.max(20, fontSize * 1.3)]);
        labels.forEach((label, i) => {
            const [text, y] = lines[i] ?? ['', 0];
            shown(label, Boolean(text));
            if (label.firstChild.data !== text) label.firstChild.data = text;
            set(label, 'y', y);
            set(label, 'font-size', fontSize);
        });
        const pad = fontSize * 0.3;
        const top = lines[0][1] - fontSize - pad;
        const bottom = lines[lines.length - 1][1] + fontSize * 0.3 + pad;
        set(plate, 'x', 20 - pad);
        set(plate, 'y', top);
        set(plate, 'width', Math.max(...lines.map(([text]) => width(text, fontSize))) + 2 * pad);
        set(plate, 'height', bottom - top);
    }

    new ResizeObserver(([entry]) => {
        if (entry.contentRect.width > 0 && entry.contentRect.width !== cssWidth) {
            cssWidth = entry.contentRect.width;
            draw();
        }
    }).observe(svg);

    // sourceDeg: the source that sounds now, or null.
    function sound(sourceDeg) {
        if (sounding === sourceDeg) return;
        sounding = sourceDeg;
        draw();
    }

    return { draw, sound, get sounding() { return sounding; } };
}
