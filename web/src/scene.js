// The orchestra from above with the pair and its two recording angles drawn over it, at the places
// the program draws them. The orchestra is a picture of its own under the canvas, so a change
// redraws only the pair, the angles and their labels.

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

export function createScene(canvas) {
    // The drawing's size on the screen in CSS pixels, kept by a ResizeObserver so that a redraw
    // never waits for the layout.
    const size = { width: PICTURE_WIDTH, height: PICTURE_HEIGHT };
    let last = null;
    let sounding = null;
    // The labels' font as last set, and the widths of the labels measured in it. Setting a font
    // makes the browser bring the page's style up to date first, so it is set only when it changes
    // (a new size of the canvas resets it).
    let font = '';
    const widths = new Map();

    function context() {
        const ratio = window.devicePixelRatio || 1;
        const width = Math.max(1, Math.round(size.width * ratio));
        const height = Math.max(1, Math.round(size.height * ratio));
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
            font = '';
        }
        const ctx = canvas.getContext('2d');
        ctx.setTransform(width / PICTURE_WIDTH, 0, 0, height / PICTURE_HEIGHT, 0, 0);
        return { ctx, cssScale: size.width / PICTURE_WIDTH };
    }

    // One recording angle: two edges from the apex, each as long as the picture is high.
    function angle(ctx, halfAngle, color) {
        const theta = MODEL_RIGHT_ANGLE - halfAngle;
        const dx = PICTURE_HEIGHT * Math.cos(theta);
        const dy = PICTURE_HEIGHT * Math.sin(theta);
        const middle = PICTURE_WIDTH / 2;
        ctx.strokeStyle = color;
        ctx.lineWidth = 2;
        ctx.beginPath();
        ctx.moveTo(middle - dx, APEX_Y - dy);
        ctx.lineTo(middle, APEX_Y);
        ctx.lineTo(middle + dx, APEX_Y - dy);
        ctx.stroke();
    }

    // A microphone: its capsule and a stroke along its axis, turned half the axis angle outwards.
    function microphone(ctx, x, turnDeg) {
        const cy = MIC_TOP + 8;
        const turn = (turnDeg * Math.PI) / 180;
        ctx.fillStyle = '#ffffff';
        ctx.strokeStyle = '#1f1f1f';
        ctx.lineWidth = 2;
        ctx.beginPath();
        ctx.arc(x, cy, 8, 0, 2 * Math.PI);
        ctx.fill();
        ctx.stroke();
        ctx.beginPath();
        ctx.moveTo(x, cy);
        ctx.lineTo(x + 16 * Math.sin(turn), cy - 16 * Math.cos(turn));
        ctx.stroke();
    }

    // The source that sounds now: a line from the pair in its direction (degrees from the centre line,
    // negative to the left) and a dot where it stands in the orchestra.
    function source(ctx, sourceDeg) {
        const theta = (sourceDeg * Math.PI) / 180;
        const reach = PICTURE_HEIGHT * 0.55;
        const x = PICTURE_WIDTH / 2 + reach * Math.sin(theta);
        const y = APEX_Y - reach * Math.cos(theta);
        ctx.strokeStyle = SOUNDING;
        ctx.fillStyle = SOUNDING;
        ctx.lineWidth = 3;
        ctx.setLineDash([6, 4]);
        ctx.beginPath();
        ctx.moveTo(PICTURE_WIDTH / 2, APEX_Y);
        ctx.lineTo(x, y);
        ctx.stroke();
        ctx.setLineDash([]);
        ctx.beginPath();
        ctx.arc(x, y, 9, 0, 2 * Math.PI);
        ctx.fill();
    }

    // view: { answer (the module's angles and half angles), ab, winkel, labels: [full, part or ''] }
    function draw(view = last) {
        last = view;
        const { ctx, cssScale } = context();
        ctx.clearRect(0, 0, PICTURE_WIDTH, PICTURE_HEIGHT);
        if (!view) return;
        const { answer, ab, winkel, labels } = view;
        ctx.save();
        ctx.beginPath();
        ctx.rect(0, 0, PICTURE_WIDTH, PICTURE_HEIGHT);
        ctx.clip();
        if (answer.angle75 >= 0) angle(ctx, answer.halfAngle75, PART_LINE);
        angle(ctx, answer.halfAngle100, FULL_LINE);
        if (sounding !== null) source(ctx, sounding);
        ctx.restore();
        // The pair: a third of the spacing either side of the middle, as in the program's scene.
        const middle = PICTURE_WIDTH / 2;
        microphone(ctx, middle - ab / 3, -winkel / 2);
        microphone(ctx, middle + ab / 3, winkel / 2);
        // The labels at the program's places, never smaller than 12 px on the screen.
        const fontSize = Math.max(13, 12 / cssScale);
        const labelFont = `600 ${fontSize}px system-ui, "DejaVu Sans", sans-serif`;
        if (font !== labelFont) {
            font = labelFont;
            ctx.font = font;
            ctx.textBaseline = 'alphabetic';
            widths.clear();
        }
        const measured = (text) => {
            if (!widths.has(text)) widths.set(text, ctx.measureText(text).width);
            return widths.get(text);
        };
        const lines = [[labels[0], FULL_TEXT, MIC_TOP + 35]];
        if (labels[1]) lines.push([labels[1], PART_TEXT, MIC_TOP + 35 + Math.max(20, fontSize * 1.3)]);
        const pad = fontSize * 0.3;
        const plateWidth = Math.max(...lines.map(([text]) => measured(text))) + 2 * pad;
        const top = lines[0][2] - fontSize - pad;
        const bottom = lines[lines.length - 1][2] + fontSize * 0.3 + pad;
        ctx.fillStyle = PLATE;
        ctx.beginPath();
        ctx.roundRect(20 - pad, top, plateWidth, bottom - top, 4);
        ctx.fill();
        for (const [text, ink, y] of lines) {
            ctx.fillStyle = ink;
            ctx.fillText(text, 20, y);
        }
    }

    new ResizeObserver(([entry]) => {
        size.width = entry.contentRect.width;
        size.height = entry.contentRect.height;
        draw();
    }).observe(canvas);

    // sourceDeg: the source that sounds now, or null.
    function sound(sourceDeg) {
        if (sounding === sourceDeg) return;
        sounding = sourceDeg;
        draw();
    }

    return { draw, sound, get sounding() { return sounding; } };
}
