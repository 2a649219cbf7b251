// The model as the page and the tests use it: the WebAssembly module built from the program's own C++
// (model/ and planning/), and thin readers of the answers it leaves in its memory. No number is
// computed here.

// The module asks the system for nothing but its (empty) environment, and for an exit when its C++
// library gives up, which only a fault in the module could cause.
function systemInterface(memory) {
    return {
        environ_sizes_get(countAt, sizeAt) {
            const view = new DataView(memory().buffer);
            view.setUint32(countAt, 0, true);
            view.setUint32(sizeAt, 0, true);
            return 0;
        },
        environ_get() {
            return 0;
        },
        proc_exit(code) {
            throw new Error(`the model stopped (${code})`);
        },
    };
}

// source: the module's bytes (ArrayBuffer or typed array), or a Response or a promise of one.
// onMixProgress: told how far a mix of takes has come (0..1) while it renders.
export async function loadModel(source, { onMixProgress = () => {} } = {}) {
    let instance = null;
    const imports = {
        wasi_snapshot_preview1: systemInterface(() => instance.exports.memory),
        saw: { progress: (share) => onMixProgress(share) },
    };
    if (source instanceof ArrayBuffer || ArrayBuffer.isView(source)) {
        ({ instance } = await WebAssembly.instantiate(source, imports));
    } else if (typeof WebAssembly.instantiateStreaming === 'function') {
        try {
            ({ instance } = await WebAssembly.instantiateStreaming(source, imports));
        } catch (streamingError) {
            // A server that sends the module without its type: read the bytes whole instead.
            const response = await source;
            if (!response.ok) throw streamingError;
            ({ instance } = await WebAssembly.instantiate(await response.clone().arrayBuffer(), imports));
        }
    } else {
        ({ instance } = await WebAssembly.instantiate(await (await source).arrayBuffer(), imports));
    }
    instance.exports._initialize();
    return new Model(instance.exports);
}

// The places where the module leaves its answers, as it reports them (sawLayout). A module that lacks
// a place this script reads is refused at once rather than read at a wrong offset.
const NEEDED = {
    answer: ['angle75', 'angle100', 'step75', 'step100', 'halfAngle75', 'halfAngle100'],
    curve: ['sourceAngles', 'timeShift', 'positionDeg', 'levelShift', 'shift', 'step75', 'step100'],
    nearest: ['size', 'spacingCm', 'axisAngleDeg', 'pattern', 'angle75', 'angle100', 'preset'],
    preset: ['spacingCm', 'axisAngleDeg', 'pattern'],
    length: ['metres', 'error'],
    stage: ['wantedDeg', 'distanceDeg', 'count', 'rows'],
    run: ['size', 'spacingCm', 'axisAngleDeg', 'pattern', 'angle75', 'angle100', 'preset', 'firstAxisAngleDeg',
        'lastAxisAngleDeg', 'anyAxisAngle'],
};

function layoutOf(model) {
    const layout = JSON.parse(model.text(model.x.sawLayout()));
    for (const [group, fields] of Object.entries(NEEDED)) {
        for (const field of fields) {
            if (!Number.isInteger(layout[group]?.[field])) throw new Error(`the model does not say where ${group}.${field} is`);
        }
    }
    return layout;
}

// What the module refused to take (more sources than a row takes, a text too long, a number it does
// not know), with its reason in the module's language as the message, for the page to show.
export class ModelRefusal extends Error {
    constructor(message) {
        super(message);
        this.name = 'ModelRefusal';
    }
}

// A file's name as the module takes it into its words: a typed text holds at most 1000 bytes of
// UTF-8, which 250 characters never pass.
function shortName(name) {
    const characters = [...name];
    return characters.length > 250 ? `${characters.slice(0, 249).join('')}…` : name;
}

// Why a typed length cannot be used, as planning::LengthError numbers them.
export const LENGTH_ERRORS = ['', 'NotANumber', 'OutOfRange', 'NotAbove0'];

export class Model {
    constructor(exports) {
        this.x = exports;
        this.decoder = new TextDecoder();
        this.encoder = new TextEncoder();
        this.layout = layoutOf(this);
    }

    get buffer() {
        return this.x.memory.buffer;
    }

    // A text the module left at `at`, UTF-8 ending in 0.
    text(at) {
        const bytes = new Uint8Array(this.buffer, at);
        return this.decoder.decode(bytes.subarray(0, bytes.indexOf(0)));
    }

    // A place the module answered with, or its refusal thrown: null is its sign.
    place(at) {
        if (at === 0) throw new ModelRefusal(this.text(this.x.sawRefusal()));
        return at;
    }

    // A number the module answered with (never negative), or its refusal thrown: -1 is its sign.
    number(n) {
        if (n === -1) throw new ModelRefusal(this.text(this.x.sawRefusal()));
        return n;
    }

    // Hands a text to the module (the typed text that the next call reads).
    give(text) {
        const bytes = this.encoder.encode(text);
        const at = this.place(this.x.sawTypedText(bytes.length));
        new Uint8Array(this.buffer, at, bytes.length).set(bytes);
    }

    // { angle75 (-1 when never reached), angle100, step75, step100, halfAngle75, halfAngle100 }
    angles(spacingCm, axisAngleDeg, pattern) {
        this.x.sawSearch(spacingCm, axisAngleDeg, pattern);
        const at = this.x.sawAnswer();
        const l = this.layout.answer;
        const view = new DataView(this.buffer);
        return {
            angle75: view.getInt32(at + l.angle75, true),
            angle100: view.getInt32(at + l.angle100, true),
            step75: view.getInt32(at + l.step75, true),
            step100: view.getInt32(at + l.step100, true),
            halfAngle75: view.getFloat32(at + l.halfAngle75, true),
            halfAngle100: view.getFloat32(at + l.halfAngle100, true),
        };
    }

    // Source angles 0..90: the time part (double), level part and sum (single precision) of the
    // shift in percent, where the phantom source sits in degrees on a +-30 degree base, and the
    // steps at which 75 % and 100 % are first reached (0 when never).
    curve(spacingCm, axisAngleDeg, pattern) {
        this.x.sawComputeCurve(spacingCm, axisAngleDeg, pattern);
        const at = this.x.sawCurve();
        const l = this.layout.curve;
        const n = l.sourceAngles;
        const view = new DataView(this.buffer);
        return {
            timeShift: new Float64Array(this.buffer, at + l.timeShift, n).slice(),
            positionDeg: new Float64Array(this.buffer, at + l.positionDeg, n).slice(),
            levelShift: new Float32Array(this.buffer, at + l.levelShift, n).slice(),
            shift: new Float32Array(this.buffer, at + l.shift, n).slice(),
            step75: view.getInt32(at + l.step75, true),
            step100: view.getInt32(at + l.step100, true),
        };
    }

    stageAngle(widthM, distanceM) {
        return this.x.sawStageAngle(widthM, distanceM);
    }

    rows(count) {
        const l = this.layout.nearest;
        const at = this.x.sawNearestRows();
        const view = new DataView(this.buffer);
        const answer = [];
        for (let i = 0; i < count; ++i) {
            const row = at + i * l.size;
            const get = (field) => view.getInt32(row + l[field], true);
            answer.push({
                spacingCm: get('spacingCm'), axisAngleDeg: get('axisAngleDeg'), pattern: get('pattern'),
                angle75: get('angle75'), angle100: get('angle100'), preset: get('preset'),
            });
        }
        return answer;
    }

    // [{ spacingCm, axisAngleDeg, pattern, angle75, angle100, preset (-1 for none) }]
    nearest(wantedAngle100Deg, firstPattern, lastPattern) {
        return this.rows(this.x.sawNearest(wantedAngle100Deg, firstPattern, lastPattern));
    }

    // What the stage question offers for a stage in metres and one pattern:
    // { wantedDeg, distanceDeg, pairs: [rows as nearest()], rows: [one per distinct answer: the pair it
    // takes as nearest() gives it, with firstAxisAngleDeg, lastAxisAngleDeg, anyAxisAngle] }.
    stageOffer(widthM, distanceM, pattern) {
        const at = this.x.sawStageOffer(widthM, distanceM, pattern);
        const l = this.layout.stage;
        const view = new DataView(this.buffer);
        const count = view.getInt32(at + l.count, true);
        const runs = view.getInt32(at + l.rows, true);
        const r = this.layout.run;
        const rows = [];
        const first = this.x.sawStageRows();
        for (let i = 0; i < runs; ++i) {
            const get = (field) => view.getInt32(first + i * r.size + r[field], true);
            rows.push({
                spacingCm: get('spacingCm'), axisAngleDeg: get('axisAngleDeg'), pattern: get('pattern'),
                angle75: get('angle75'), angle100: get('angle100'), preset: get('preset'),
                firstAxisAngleDeg: get('firstAxisAngleDeg'), lastAxisAngleDeg: get('lastAxisAngleDeg'),
                anyAxisAngle: get('anyAxisAngle') === 1,
            });
        }
        return {
            wantedDeg: view.getInt32(at + l.wantedDeg, true),
            distanceDeg: view.getInt32(at + l.distanceDeg, true),
            pairs: this.rows(count),
            rows,
        };
    }

    // The stage chart's line: where the pattern's pairs give a full angle of levelDeg, as sra-table's
    // chart draws it; [[{ x: spacing cm, y: axis angle degrees }, ...], ...], one array per line.
    stageLine(pattern, levelDeg) {
        const count = this.number(this.x.sawStageLine(pattern, levelDeg));
        const xy = new Float64Array(this.buffer, this.x.sawStageLinePoints(), 2 * count);
        const lines = [[]];
        for (let i = 0; i < count; ++i) {
            if (Number.isNaN(xy[2 * i])) lines.push([]);
            else lines[lines.length - 1].push({ x: xy[2 * i], y: xy[2 * i + 1] });
        }
        return count ? lines : [];
    }

    // The word of a stage row whose axis angle changes nothing: "jeder Winkel", "any angle".
    anyAngleWord() {
        return JSON.parse(this.text(this.x.sawCompareWords())).anyAngle;
    }

    // A typed length as sra-table reads it: { metres, error } with error '' when it can be used.
    readLength(text) {
        this.give(text);
        const at = this.x.sawReadLength();
        const l = this.layout.length;
        const view = new DataView(this.buffer);
        return { metres: view.getFloat64(at + l.metres, true), error: LENGTH_ERRORS[view.getInt32(at + l.error, true)] };
    }

    // The value a typed text stands for, as the program reads its fields: field 0 the spacing,
    // field 1 the axis angle.
    readField(field, text) {
        this.give(text);
        return this.number(this.x.sawReadField(field));
    }

    // A field's words and limit: { prefix, suffix, name, hint, maximum }.
    field(field) {
        const word = (part) => this.text(this.place(this.x.sawFieldWord(field, part)));
        return { prefix: word(0), suffix: word(1), name: word(2), hint: word(3), maximum: this.number(this.x.sawFieldMaximum(field)) };
    }

    // The language of a user whose browser lists `languages` (most wanted first): 'de' or 'en'.
    languageOf(languages) {
        this.give(languages.join('\n'));
        return this.x.sawLanguageOf() === 1 ? 'en' : 'de';
    }

    // The language of every word the module tells from now on, 'de' or 'en'.
    setLanguage(language) {
        this.number(this.x.sawSetLanguage(language === 'en' ? 1 : 0));
    }

    // The pattern names, 0 (omni) to the last, and the sentence that names them all.
    patternNames() {
        const names = [];
        for (let p = 0; p < this.x.sawPatternCount(); ++p) names.push(this.text(this.place(this.x.sawPatternName(p))));
        return names;
    }

    // A pattern's name in the form a sentence needs: 'name' alone, 'inSentence', or 'plural'.
    patternForm(pattern, form) {
        return this.text(this.x.sawPatternForm(pattern, ['name', 'inSentence', 'plural'].indexOf(form)));
    }

    patternChoices() {
        return this.text(this.x.sawPatternChoices());
    }

    // The glossary's terms in the module's language, keyed as planning names them ({ axisAngle:
    // 'Achsenwinkel', ... }); English ones in the case they take inside a sentence.
    terms() {
        return JSON.parse(this.text(this.x.sawTerms()));
    }

    // The sentence before the pairs the stage question offers, for the angle the stage needs; exact
    // when the pairs give it, else they come nearest.
    stageSentence(wantedDeg, exact, pattern) {
        return this.text(this.x.sawStageSentence(wantedDeg, exact ? 1 : 0, pattern));
    }

    sceneLabel(percent, degrees) {
        return this.text(this.x.sawSceneLabel(percent, degrees));
    }

    shownAngle(degrees) {
        return this.text(this.x.sawShownAngle(degrees));
    }

    // The two angles as a screen reader says them, `name` (a preset or pattern, or '') first.
    spokenAngles(name, angles) {
        this.give(name);
        return this.text(this.x.sawSpokenAngles(angles.angle100, angles.angle75));
    }

    // The comparison's commands and marks, keyed as planning names them ({ keep: 'Als Vergleich
    // merken', swap: 'A ⇄ B', end: 'Vergleich beenden', ... }).
    compareWords() {
        return JSON.parse(this.text(this.x.sawCompareWords()));
    }

    // A kept pair's line beside the large angles, "A: ab 65 cm 106° / 52°" (letter 'A' or 'B').
    comparedAngles(letter, pair) {
        return this.text(this.x.sawComparedAngles(letter === 'B' ? 1 : 0, pair.ab, pair.winkel, pair.char));
    }

    // What a screen reader hears after a change while a pair is kept: b (the pair being set) first.
    spokenComparison(b, a) {
        return this.text(this.x.sawSpokenComparison(b.ab, b.winkel, b.char, a.ab, a.winkel, a.char));
    }

    presetOf(spacingCm, axisAngleDeg, pattern) {
        return this.x.sawPresetOf(spacingCm, axisAngleDeg, pattern);
    }

    // [{ caption, spacingCm, axisAngleDeg, pattern }] in the order of the program's menu.
    presets() {
        const l = this.layout.preset;
        const presets = [];
        for (let i = 0; i < this.x.sawPresetCount(); ++i) {
            const at = this.place(this.x.sawPresetValues(i));
            const view = new DataView(this.buffer);
            const get = (field) => view.getInt32(at + l[field], true);
            const caption = this.text(this.place(this.x.sawPresetCaption(i)));
            presets.push({ caption, spacingCm: get('spacingCm'), axisAngleDeg: get('axisAngleDeg'), pattern: get('pattern') });
        }
        return presets;
    }

    // Whose measurements the headphones are heard through, and what the render is not.
    listenCredit() {
        return this.text(this.x.sawListenCredit());
    }

    // Whether a take may be placed as number `index` (0 first) of the list: `frames` long at `rate`
    // (as mix takes it), `decoded` false where the browser could not decode it. Refused (ModelRefusal,
    // in planning's words naming `name`) where it may not.
    checkTake(name, index, frames, rate, decoded = true) {
        this.give(shortName(name));
        this.number(this.x.sawCheckTake(index, frames, rate, decoded ? 1 : 0));
    }

    // Takes through the pair, all sounding at once, mode 'loudspeakers' or 'headphones', at `rate`
    // (44100 or 48000; any other gives 44100): `takes` are [{ name, directionDeg, samples }], the
    // samples mono at that rate. { rate, sources: [], left, right } as render() gives it; a take the
    // module refuses is thrown as ModelRefusal in planning's words.
    mix(spacingCm, axisAngleDeg, pattern, mode, takes, rate) {
        const directions = this.place(this.x.sawTakes(takes.length));
        takes.forEach((take, index) => {
            this.give(shortName(take.name));
            const at = this.place(this.x.sawTakeSamples(index, take.samples.length, rate));
            new Float32Array(this.buffer, at, take.samples.length).set(take.samples);
        });
        // Written last: handing the samples may have grown the memory under an earlier view.
        new Float64Array(this.buffer, directions, takes.length).set(takes.map((take) => take.directionDeg));
        const frames = this.number(
            this.x.sawMix(spacingCm, axisAngleDeg, pattern, mode === 'headphones' ? 1 : 0, rate));
        const { left, right } = this.channels(frames);
        return { rate: this.x.sawListenTiming(0, rate), sources: [], left, right };
    }

    // The two channels of the last render, each a Float32Array of its own.
    channels(frames) {
        const samples = new Float32Array(this.buffer, this.x.sawRenderedSamples(), 2 * frames);
        const left = new Float32Array(frames);
        const right = new Float32Array(frames);
        for (let n = 0; n < frames; ++n) {
            left[n] = samples[2 * n];
            right[n] = samples[2 * n + 1];
        }
        return { left, right };
    }

    // The pair's row of sources as sound, mode 'loudspeakers' or 'headphones', over `sources`
    // (degrees, -90 left to 90 right) or the default row, at `rate` (44100 or 48000; any other gives
    // 44100): { rate, segmentFrames, leadFrames, sources, left, right } with the two channels as
    // Float32Arrays of their own, ready for an AudioBuffer.
    // A row longer than the module takes is refused (ModelRefusal) before anything is written.
    render(spacingCm, axisAngleDeg, pattern, mode, sources = [], rate = 44100) {
        new Float64Array(this.buffer, this.place(this.x.sawListenSources(sources.length)), sources.length).set(sources);
        const frames = this.number(
            this.x.sawRender(spacingCm, axisAngleDeg, pattern, mode === 'headphones' ? 1 : 0, rate));
        const { left, right } = this.channels(frames);
        const count = this.x.sawRenderedSourceCount();
        return {
            rate: this.x.sawListenTiming(0, rate),
            segmentFrames: this.x.sawListenTiming(1, rate),
            leadFrames: this.x.sawListenTiming(2, rate),
            sources: Array.from(new Float64Array(this.buffer, this.x.sawRenderedSources(), count)),
            left,
            right,
        };
    }
}
