// The page: the pair's three values, the presets, the two angles as numbers and drawn over the
// orchestra, the localisation curve and the stage question. Every number shown comes from the model
// module (model.js); this script only draws and wires.
import { loadModel } from './model.js';

const PATTERN_NAMES = ['Kugel', 'breite Niere', 'Niere', 'Hyperniere', 'Acht'];
const DEFAULTS = { ab: 65, winkel: 0, char: 2 };
const SPACING_FIELD = 0;
const ANGLE_FIELD = 1;

// The scene in the program's picture coordinates: the orchestra picture is 546 x 442, the
// microphones' circles have their top at row 362, the angles open from two rows above them.
const PICTURE_WIDTH = 546;
const PICTURE_HEIGHT = 442;
const MIC_TOP = 362;
const APEX_Y = MIC_TOP - 2;
const MODEL_RIGHT_ANGLE = 1.5708; // the overlay's quarter turn, as the program draws it

const $ = (id) => document.getElementById(id);

const state = { ...DEFAULTS, preset: -1 };
let model = null;
let presets = [];
let answer = null;

// "94°", or "≥ 180°" where full localisation is reached only at the last step or not at all.
function angleShown(degrees) {
    return degrees >= 180 ? '≥ 180°' : `${degrees}°`;
}

// What a screen reader hears, as the desktop program says it.
function spokenAngles(a) {
    const full = a.angle100 >= 180 ? '100 %: mindestens 180 Grad' : `100 %: ${a.angle100} Grad`;
    const part = a.angle75 < 0 ? '75 % wird nicht erreicht' : a.angle75 >= 180 ? '75 %: mindestens 180 Grad' : `75 %: ${a.angle75} Grad`;
    return `${full}, ${part}`;
}

// addressNow: false for a slider's step, whose address follows once the slider rests.
function announce(prefix, addressNow = true) {
    if (addressNow) writeAddress();
    const region = $('announce');
    const text = (prefix ? `${prefix}. ` : '') + spokenAngles(answer);
    // A text equal to the last one is still told: the region is emptied first.
    region.textContent = '';
    requestAnimationFrame(() => {
        region.textContent = text;
    });
}

// --- Drawing -------------------------------------------------------------------------------------

// The drawing's size on the screen in CSS pixels, kept by a ResizeObserver so that a redraw never
// waits for the layout.
const sceneSize = { width: PICTURE_WIDTH, height: PICTURE_HEIGHT };

function sceneContext() {
    const canvas = $('scene');
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(sceneSize.width * ratio));
    const height = Math.max(1, Math.round(sceneSize.height * ratio));
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    const ctx = canvas.getContext('2d');
    ctx.setTransform(width / PICTURE_WIDTH, 0, 0, height / PICTURE_HEIGHT, 0, 0);
    return { ctx, cssScale: sceneSize.width / PICTURE_WIDTH };
}

// One recording angle: two edges from the apex, each as long as the picture is high.
function drawAngle(ctx, halfAngle, color) {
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
function drawMicrophone(ctx, x, turnDeg) {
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

function drawScene() {
    const { ctx, cssScale } = sceneContext();
    ctx.clearRect(0, 0, PICTURE_WIDTH, PICTURE_HEIGHT);
    if (!answer) return;
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, 0, PICTURE_WIDTH, PICTURE_HEIGHT);
    ctx.clip();
    if (answer.angle75 >= 0) drawAngle(ctx, answer.halfAngle75, '#ff3434');
    drawAngle(ctx, answer.halfAngle100, '#343434');
    ctx.restore();
    // The pair: a third of the spacing either side of the middle, as in the program's scene.
    const middle = PICTURE_WIDTH / 2;
    drawMicrophone(ctx, middle - state.ab / 3, -state.winkel / 2);
    drawMicrophone(ctx, middle + state.ab / 3, state.winkel / 2);
    // The labels at the program's places, never smaller than 12 px on the screen.
    const size = Math.max(13, 12 / cssScale);
    ctx.font = `600 ${size}px system-ui, "DejaVu Sans", sans-serif`;
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = '#343434';
    ctx.fillText(`SRA 100% ${answer.angle100 >= 180 ? '≥' : '='} ${answer.angle100} °`, 20, MIC_TOP + 35);
    if (answer.angle75 >= 0) {
        ctx.fillStyle = '#ff3434';
        ctx.fillText(`SRA   75% = ${answer.angle75} °`, 20, MIC_TOP + 35 + Math.max(20, size * 1.3));
    }
}

const SVG = 'http://www.w3.org/2000/svg';
function svg(parent, name, attributes, text) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    parent.append(element);
    return element;
}

// The curve's frame: source angle 0..90 across, the phantom source from the middle (0 %) to one
// loudspeaker (100 %) up.
const PLOT = { left: 44, right: 326, top: 14, bottom: 176 };
const plotX = (sourceDeg) => PLOT.left + ((PLOT.right - PLOT.left) * sourceDeg) / 90;
const plotY = (percent) => PLOT.bottom - ((PLOT.bottom - PLOT.top) * percent) / 100;

function drawCurveFrame() {
    const curve = $('curve');
    curve.replaceChildren();
    for (const percent of [0, 25, 50, 75, 100]) {
        svg(curve, 'line', { class: 'grid', x1: PLOT.left, x2: PLOT.right, y1: plotY(percent), y2: plotY(percent) });
        svg(curve, 'text', { class: 'axis-text', x: PLOT.left - 4, y: plotY(percent) + 4, 'text-anchor': 'end' }, `${percent} %`);
    }
    for (const source of [0, 15, 30, 45, 60, 75, 90]) {
        svg(curve, 'line', { class: 'grid', x1: plotX(source), x2: plotX(source), y1: PLOT.top, y2: PLOT.bottom });
        svg(curve, 'text', { class: 'axis-text', x: plotX(source), y: PLOT.bottom + 14, 'text-anchor': 'middle' }, `${source}°`);
    }
    svg(curve, 'text', { class: 'axis-text', x: (PLOT.left + PLOT.right) / 2, y: PLOT.bottom + 30, 'text-anchor': 'middle' },
        'Richtung der Quelle vor dem Paar');
    const marks = svg(curve, 'g', { id: 'curveMarks' });
    svg(curve, 'path', { id: 'curveLine', class: 'line' });
    return marks;
}

function drawCurve() {
    const c = model.curve(state.ab, state.winkel, state.char);
    const marks = document.getElementById('curveMarks') || drawCurveFrame();
    let d = '';
    for (let s = 0; s <= 90; ++s) {
        // positionDeg: the phantom source on a +-30 degree loudspeaker base, at most in the loudspeaker.
        d += `${s === 0 ? 'M' : 'L'}${plotX(s).toFixed(2)} ${plotY((c.positionDeg[s] / 30) * 100).toFixed(2)}`;
    }
    $('curveLine').setAttribute('d', d);
    marks.replaceChildren();
    const mark = (step, percent, kind) => {
        if (step === 0) return;
        svg(marks, 'line', { class: `mark-${kind}`, x1: plotX(step), x2: plotX(step), y1: plotY(percent), y2: PLOT.bottom });
        svg(marks, 'circle', { class: `text-${kind}`, cx: plotX(step), cy: plotY(percent), r: 3.5 });
        const right = step > 70;
        svg(marks, 'text', { class: `text-${kind}`, x: plotX(step) + (right ? -6 : 6), y: plotY(percent) + (kind === 'full' ? -6 : 14),
            'text-anchor': right ? 'end' : 'start' }, `${percent} % bei ${step}°`);
    };
    mark(c.step75, 75, 'part');
    mark(c.step100, 100, 'full');
    let text;
    if (c.step100 !== 0) {
        text = `Eine Quelle ${c.step100}° neben der Mitte erscheint ganz in einem Lautsprecher`;
        text += c.step75 !== 0 ? `, eine Quelle bei ${c.step75}° drei Viertel des Wegs dorthin.` : '.';
    } else if (c.step75 !== 0) {
        text = `Eine Quelle bei ${c.step75}° erscheint drei Viertel des Wegs zum Lautsprecher; ganz dort erscheint keine Quelle bis 90°.`;
    } else {
        text = 'Bis 90° neben der Mitte erreicht keine Quelle drei Viertel des Wegs zum Lautsprecher.';
    }
    $('curveText').textContent = text;
}

// --- The stage question ----------------------------------------------------------------------------

// A length in metres as people type it, with a point or a comma; NaN when there is none.
function metres(text) {
    const match = /^\s*(\d+(?:[.,]\d*)?|[.,]\d+)/.exec(text);
    return match ? Number(match[1].replace(',', '.')) : NaN;
}

function updateStage() {
    const width = metres($('stageWidth').value);
    const distance = metres($('stageDistance').value);
    const list = $('nearest');
    list.replaceChildren();
    if (!(width > 0 && distance > 0)) {
        $('stageAngle').textContent = 'Breite und Abstand in Metern eingeben, beide größer als 0.';
        return;
    }
    const wanted = model.stageAngle(width, distance);
    const rows = model.nearest(wanted, state.char, state.char);
    const best = Math.min(...rows.map((r) => Math.abs(r.angle100 - wanted)));
    const fitting = rows.filter((r) => Math.abs(r.angle100 - wanted) === best);
    const pattern = PATTERN_NAMES[state.char];
    $('stageAngle').textContent = best === 0
        ? `Die Bühne braucht ${angleShown(wanted)}. Paare mit ${pattern}, die ihn geben:`
        : `Die Bühne braucht ${angleShown(wanted)}. Mit ${pattern} kommen diese Paare am nächsten:`;
    for (const r of fitting) {
        const item = document.createElement('li');
        const button = document.createElement('button');
        button.type = 'button';
        const name = r.preset >= 0 ? `${presets[r.preset].caption}: ` : '';
        const part = r.angle75 < 0 ? '75 % nicht erreicht' : `75 %: ${angleShown(r.angle75)}`;
        button.innerHTML = '';
        if (name) {
            const strong = document.createElement('span');
            strong.className = 'preset';
            strong.textContent = name;
            button.append(strong);
        }
        button.append(`${r.spacingCm} cm, ${r.axisAngleDeg}° → ${angleShown(r.angle100)} (${part})`);
        button.setAttribute('aria-label', `${name}Abstand ${r.spacingCm} cm, Winkel ${r.axisAngleDeg} Grad übernehmen`);
        button.addEventListener('click', () => {
            setPair({ ab: r.spacingCm, winkel: r.axisAngleDeg, char: r.pattern, preset: r.preset });
            announce(r.preset >= 0 ? presets[r.preset].caption : '');
        });
        item.append(button);
        list.append(item);
    }
}

// --- State -----------------------------------------------------------------------------------------

function hashOf(s) {
    return `#ab=${s.ab}&winkel=${s.winkel}&char=${s.char}`;
}

// The pair from an address: each value read as the fields read typed text (clamped, text without a
// number reads as 0); what is missing keeps its default.
function pairFromHash(hash) {
    const params = new URLSearchParams(hash.replace(/^#/, ''));
    const pair = { ...DEFAULTS };
    if (params.has('ab')) pair.ab = model.readField(SPACING_FIELD, params.get('ab'));
    if (params.has('winkel')) pair.winkel = model.readField(ANGLE_FIELD, params.get('winkel'));
    if (params.has('char')) {
        const p = Number.parseInt(params.get('char'), 10);
        pair.char = Number.isFinite(p) ? Math.min(4, Math.max(0, p)) : 0;
    }
    return pair;
}

let patternChanged = true;
function setPair(pair) {
    patternChanged = patternChanged || pair.char !== undefined && pair.char !== state.char;
    Object.assign(state, { preset: -1 }, pair);
    render();
}

function render() {
    answer = model.angles(state.ab, state.winkel, state.char);
    $('angle100').textContent = angleShown(answer.angle100);
    $('angle75').textContent = answer.angle75 < 0 ? 'nicht erreicht' : angleShown(answer.angle75);
    $('abRange').value = state.ab;
    $('winkelRange').value = state.winkel;
    if (document.activeElement !== $('abField') || !fieldEdited.has('abField')) $('abField').value = state.ab;
    if (document.activeElement !== $('winkelField') || !fieldEdited.has('winkelField')) $('winkelField').value = state.winkel;
    for (const button of $('patterns').children) {
        button.setAttribute('aria-pressed', String(Number(button.dataset.pattern) === state.char));
    }
    for (const button of $('presets').children) {
        button.setAttribute('aria-pressed', String(Number(button.dataset.preset) === state.preset));
    }
    $('presetName').textContent = state.preset >= 0 ? presets[state.preset].caption : '';
    const spoken = spokenAngles(answer);
    $('scene').setAttribute('aria-label',
        `Orchester von oben mit dem Mikrofonpaar, Abstand ${state.ab} cm, Winkel ${state.winkel} Grad, ${PATTERN_NAMES[state.char]}. Aufnahmewinkel ${spoken}`);
    $('abRange').setAttribute('aria-valuetext', `${state.ab} cm. ${spoken}`);
    $('winkelRange').setAttribute('aria-valuetext', `${state.winkel} Grad. ${spoken}`);
    drawScene();
    drawCurve();
    if (patternChanged) {
        patternChanged = false;
        updateStage();
    }
    $('link').href = hashOf(state);
    scheduleAddress();
}

// The address follows the pair at once after a button, a field or a link, and shortly after the
// last step of a slider (moved by a finger or a held key): writing it costs the browser more than
// all the rest of a change.
let addressTimer = 0;
function writeAddress() {
    clearTimeout(addressTimer);
    const hash = hashOf(state);
    if (location.hash !== hash) history.replaceState(null, '', hash);
}

function scheduleAddress() {
    clearTimeout(addressTimer);
    addressTimer = setTimeout(writeAddress, 250);
}

// --- Controls --------------------------------------------------------------------------------------

// A field takes its text on Return and when it loses the focus after an edit, as in the program; it
// then shows the value taken.
const fieldEdited = new Set();
function wireField(fieldId, field, key) {
    const input = $(fieldId);
    const take = () => {
        fieldEdited.delete(fieldId);
        const value = model.readField(field, input.value);
        input.value = value;
        setPair({ [key]: value });
        announce('');
    };
    input.addEventListener('input', () => fieldEdited.add(fieldId));
    input.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
            event.preventDefault();
            take();
        }
    });
    input.addEventListener('blur', () => {
        if (fieldEdited.has(fieldId)) take();
    });
}

function wireRange(rangeId, key) {
    const range = $(rangeId);
    // Every step redraws; the angles are told once the slider rests (a key step or letting go).
    range.addEventListener('input', () => setPair({ [key]: Number(range.value) }));
    range.addEventListener('change', () => announce('', false));
}

function buildButtons() {
    const patterns = $('patterns');
    PATTERN_NAMES.forEach((name, index) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = name;
        button.dataset.pattern = index;
        button.addEventListener('click', () => {
            setPair({ char: index });
            announce(name);
        });
        patterns.append(button);
    });
    const list = $('presets');
    presets.forEach((preset, index) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = preset.caption;
        button.dataset.preset = index;
        button.addEventListener('click', () => {
            setPair({ ab: preset.spacingCm, winkel: preset.axisAngleDeg, char: preset.pattern, preset: index });
            announce(preset.caption);
        });
        list.append(button);
    });
}

function wire() {
    buildButtons();
    wireRange('abRange', 'ab');
    wireRange('winkelRange', 'winkel');
    wireField('abField', SPACING_FIELD, 'ab');
    wireField('winkelField', ANGLE_FIELD, 'winkel');
    for (const id of ['stageWidth', 'stageDistance']) $(id).addEventListener('input', updateStage);
    $('stageForm').addEventListener('submit', (event) => event.preventDefault());
    window.addEventListener('hashchange', () => {
        setPair(pairFromHash(location.hash));
        announce('');
    });
    new ResizeObserver(([entry]) => {
        sceneSize.width = entry.contentRect.width;
        sceneSize.height = entry.contentRect.height;
        drawScene();
    }).observe($('scene'));
    matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
        drawCurveFrame();
        render();
    });
}

async function start() {
    model = await loadModel(fetch('saw.wasm'));
    presets = model.presets();
    Object.assign(state, pairFromHash(location.hash));
    wire();
    drawCurveFrame();
    render();
    performance.mark('saw-first-angles');
    // The frame that shows them is being made now.
    requestAnimationFrame(() => performance.mark('saw-first-frame'));
    document.documentElement.dataset.ready = 'true';
    if ('serviceWorker' in navigator) {
        navigator.serviceWorker.register('sw.js').catch(() => {});
    }
}

start().catch((error) => {
    $('angle100').textContent = '–';
    $('announce').textContent = `Die Seite konnte das Modell nicht laden: ${error.message}`;
    throw error;
});

// For the tests and the benchmark: the model the page uses.
window.sawPage = { state, get model() { return model; }, get answer() { return answer; } };
