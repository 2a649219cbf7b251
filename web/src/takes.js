// Own recordings through the pair: mono takes picked from the device, each placed at a direction (a
// number field, a slider, and a mark on the orchestra dragged along an arc in front of the pair), all
// heard at once as the pair picks them up. The browser decodes each file at the rate the page renders
// at (decodeAudioData of a context at that rate resamples it), the page mixes its channels to one by
// their mean, and the module renders the takes in a worker (mixworker.js) with the code sra-table and
// the program use. The files stay on the device: nothing sends them, nothing stores them, a reload
// forgets them.
import { ModelRefusal } from './model.js';
import { word } from './words.js';

const SVG = 'http://www.w3.org/2000/svg';

// The scene's picture coordinates (scene.js): the pair's apex, and the arc the marks are dragged on,
// wide enough to reach the picture's sides at 90 degrees.
const APEX_X = 273;
const APEX_Y = 360;
const ARC_RADIUS = 250;

const FIRST_DEG = -90;
const LAST_DEG = 90;

function clampedDeg(value) {
    return Math.min(LAST_DEG, Math.max(FIRST_DEG, Math.round(value)));
}

// A decoded take's channels mixed to one by their mean, summed in double as planning does with a file.
function monoOf(buffer) {
    const channels = Array.from({ length: buffer.numberOfChannels }, (_, c) => buffer.getChannelData(c));
    if (channels.length === 1) return channels[0];
    const mono = new Float32Array(buffer.length);
    for (let i = 0; i < mono.length; ++i) {
        let sum = 0;
        for (const channel of channels) sum += channel[i];
        mono[i] = sum / channels.length;
    }
    return mono;
}

// The choice's name, as planning words it for the window and the page: "Eigene Aufnahmen".
export function ownTakesWord(model) {
    return JSON.parse(model.text(model.x.sawCompareWords())).ownTakes;
}

// marks: the SVG over the orchestra; model: the page's module (for planning's
// words); pair(): the pair as the page holds it; rate(): the rate the page renders at; told(text):
// says a text with the page's one voice.
export function createTakes({ marks, model, pair, rate, language, told }) {
    const $ = (id) => document.getElementById(id);
    const file = $('takesFile');
    const list = $('takesList');
    const refusedText = $('takesRefused');
    const progress = $('takesProgress');
    const bar = $('takesBar');
    const progressText = $('takesProgressText');
    const takes = []; // { id, name, samples, deg, moved, row, mark }
    let nextId = 1;
    let worker = null;
    let waiting = null; // the render in the worker: { resolve, reject }

    marks.setAttribute('viewBox', `0 0 ${2 * APEX_X} 442`);
    marks.setAttribute('preserveAspectRatio', 'none');
    const track = document.createElementNS(SVG, 'path');
    track.setAttribute('class', 'take-track');
    track.setAttribute('d', `M ${APEX_X - ARC_RADIUS} ${APEX_Y} A ${ARC_RADIUS} ${ARC_RADIUS} 0 0 1 ${APEX_X + ARC_RADIUS} ${APEX_Y}`);
    marks.append(track);

    function refuse(text) {
        refusedText.textContent = text;
        refusedText.hidden = text === '';
        if (text) told(text);
    }

    // --- The list and the marks ----------------------------------------------------------------

    function place(take, deg) {
        take.deg = clampedDeg(deg);
        const { number, range } = take.row;
        if (number.value !== `${take.deg}`) number.value = take.deg;
        if (range.value !== `${take.deg}`) range.value = take.deg;
        range.setAttribute('aria-valuetext', word('takeDegrees', take.deg));
        const theta = (take.deg * Math.PI) / 180;
        take.mark.setAttribute('transform',
            `translate(${(APEX_X + ARC_RADIUS * Math.sin(theta)).toFixed(2)} ${(APEX_Y - ARC_RADIUS * Math.cos(theta)).toFixed(2)})`);
    }

    // The takes not yet moved by hand take their places in an even spread over the whole list.
    function respread() {
        // Planning's even spread, the one the program's dialog starts its takes at.
        const places = takes.map((_, i) => model.x.sawSpreadDirection(takes.length, i));
        takes.forEach((take, i) => {
            if (!take.moved) place(take, places[i]);
        });
    }

    function label(take, index) {
        take.row.name.textContent = `${index + 1}. ${take.name}`;
        take.row.numberLabel.textContent = word('takeDirection');
        take.row.number.setAttribute('aria-label', word('takeDirectionOf', take.name));
        take.row.range.setAttribute('aria-label', word('takeDirectionOf', take.name));
        take.row.remove.textContent = word('takeRemove');
        take.row.remove.setAttribute('aria-label', word('takeRemoveOf', take.name));
        take.mark.querySelector('text').textContent = `${index + 1}`;
        place(take, take.deg);
    }

    function relabelAll() {
        takes.forEach(label);
        marks.classList.toggle('has-takes', takes.length > 0);
    }

    // Dragged along the arc: the direction is where the pointer is seen from the pair.
    function drag(take) {
        const toDeg = (event) => {
            const point = new DOMPoint(event.clientX, event.clientY).matrixTransform(marks.getScreenCTM().inverse());
            return (Math.atan2(point.x - APEX_X, APEX_Y - point.y) * 180) / Math.PI;
        };
        const circle = take.mark;
        circle.addEventListener('pointerdown', (event) => {
            event.preventDefault();
            circle.setPointerCapture(event.pointerId);
            circle.classList.add('dragging');
        });
        circle.addEventListener('pointermove', (event) => {
            if (!circle.hasPointerCapture(event.pointerId)) return;
            take.moved = true;
            place(take, toDeg(event));
        });
        const end = (event) => {
            if (!circle.hasPointerCapture(event.pointerId)) return;
            circle.releasePointerCapture(event.pointerId);
            circle.classList.remove('dragging');
            changed();
        };
        circle.addEventListener('pointerup', end);
        circle.addEventListener('pointercancel', end);
    }

    function add(name, samples) {
        const take = { id: nextId++, name, samples, deg: 0, moved: false };
        const row = document.createElement('li');
        row.className = 'take';
        const numberId = `takeDeg${take.id}`;
        row.innerHTML = `<span class="take-name"></span>
            <span class="take-direction"><label for="${numberId}"></label>
            <span class="field"><input type="number" id="${numberId}" min="${FIRST_DEG}" max="${LAST_DEG}" step="1" inputmode="numeric"><span aria-hidden="true">°</span></span></span>
            <input type="range" min="${FIRST_DEG}" max="${LAST_DEG}" step="1">
            <button type="button" class="take-remove"></button>`;
        take.row = {
            element: row,
            name: row.querySelector('.take-name'),
            numberLabel: row.querySelector('label'),
            number: row.querySelector('input[type="number"]'),
            range: row.querySelector('input[type="range"]'),
            remove: row.querySelector('button'),
        };
        take.row.range.addEventListener('input', () => {
            take.moved = true;
            place(take, Number(take.row.range.value));
            changed('step');
        });
        // The number is taken on Return and when the field is left, as the pair's fields are.
        const typed = () => {
            const value = Number(take.row.number.value);
            take.moved = true;
            place(take, Number.isFinite(value) && take.row.number.value.trim() !== '' ? value : take.deg);
            changed();
        };
        take.row.number.addEventListener('change', typed);
        take.row.number.addEventListener('keydown', (event) => {
            if (event.key === 'Enter') typed();
        });
        take.row.remove.addEventListener('click', () => remove(take));
        list.append(row);

        take.mark = document.createElementNS(SVG, 'g');
        take.mark.setAttribute('class', 'take-mark');
        take.mark.innerHTML = '<circle r="13"></circle><text text-anchor="middle" dy="0.35em"></text>';
        marks.append(take.mark);
        drag(take);
        takes.push(take);
    }

    function remove(take) {
        const at = takes.indexOf(take);
        takes.splice(at, 1);
        take.row.element.remove();
        take.mark.remove();
        respread();
        relabelAll();
        // The focus stays in the list: on the next take's button, else the picker.
        const next = takes[at] ?? takes[at - 1];
        if (next) next.row.remove.focus();
        else file.focus();
        changed();
    }

    // --- Picking ------------------------------------------------------------------------------------

    // Each file decoded by the browser at the render's rate; what planning refuses (not sound, empty,
    // longer than ten minutes, more than 16) is said in its words and left out.
    async function pick(files) {
        const at = rate();
        const problems = [];
        for (const picked of files) {
            let samples = null;
            try {
                const decoded = await new OfflineAudioContext(1, 1, at).decodeAudioData(await picked.arrayBuffer());
                samples = monoOf(decoded);
            } catch {
                samples = null;
            }
            try {
                model.checkTake(picked.name, takes.length, samples ? samples.length : 0, at, samples !== null);
            } catch (error) {
                if (error.name !== 'ModelRefusal') throw error;
                problems.push(error.message);
                continue;
            }
            add(picked.name, samples);
        }
        respread();
        relabelAll();
        refuse(problems.join(' '));
        changed();
    }

    file.addEventListener('change', () => {
        const files = [...file.files];
        // Emptied, so that the same file can be picked again and the input holds no file of its own.
        file.value = '';
        if (files.length) pick(files);
    });

    // --- Rendering ---------------------------------------------------------------------------------

    let onChange = () => {};
    function changed(how = 'now') {
        onChange(how);
    }

    function showProgress(share) {
        const percent = Math.floor(share * 100);
        progress.hidden = false;
        if (bar.value !== percent) bar.value = percent;
        progressText.textContent = word('takesRendering', percent);
    }

    function settle() {
        progress.hidden = true;
        waiting = null;
    }

    // The takes through the pair in the worker, as a promise of the row to play (listen.js): refused
    // with planning's words where there is nothing to render.
    function render(how, at) {
        const { ab, winkel, char } = pair();
        if (takes.length === 0) {
            // The module's words for a mix of none.
            return Promise.reject(new ModelRefusal(refusalOfNone(ab, winkel, char, how, at)));
        }
        cancel();
        worker ??= new Worker(new URL('./mixworker.js', import.meta.url), { type: 'module' });
        showProgress(0);
        return new Promise((resolve, reject) => {
            waiting = { resolve, reject };
            worker.onmessage = ({ data }) => {
                if ('progress' in data) {
                    showProgress(data.progress);
                    return;
                }
                settle();
                if (data.failed !== undefined) {
                    // A module that stopped (out of memory) is not asked again: the next render starts a new one.
                    worker.terminate();
                    worker = null;
                }
                if (data.row) resolve(data.row);
                else reject(new ModelRefusal(data.refused ?? word('takesFailed', data.failed)));
            };
            worker.onerror = (event) => {
                event.preventDefault();
                settle();
                worker.terminate();
                worker = null;
                reject(new ModelRefusal(word('takesFailed', event.message || '?')));
            };
            worker.postMessage({
                spacingCm: ab, axisAngleDeg: winkel, pattern: char, mode: how, rate: at, language: language(),
                takes: takes.map((take) => ({ name: take.name, directionDeg: take.deg, samples: take.samples })),
            });
        });
    }

    function refusalOfNone(ab, winkel, char, how, at) {
        try {
            model.mix(ab, winkel, char, how, [], at);
        } catch (error) {
            if (error.name === 'ModelRefusal') return error.message;
            throw error;
        }
        return '';
    }

    // A render in flight is dropped with its worker: the module reads no message while it mixes.
    function cancel() {
        if (!waiting) return;
        const dropped = waiting;
        worker.terminate();
        worker = null;
        settle();
        dropped.reject(new DOMException('cancelled', 'AbortError'));
    }

    return {
        render,
        cancel,
        get count() {
            return takes.length;
        },
        get directions() {
            return takes.map((take) => take.deg);
        },
        get rendering() {
            return waiting !== null;
        },
        set onChange(callback) {
            onChange = callback;
        },
        relabel() {
            relabelAll();
            if (!progress.hidden) showProgress(bar.value / 100);
            refuse('');
        },
    };
}
