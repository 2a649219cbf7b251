// The model as the page and the tests use it: the WebAssembly module built from the program's own C++
// (model/ and planning/), and thin readers of the answers it leaves in its memory. No number is
// computed here.

const SOURCE_ANGLES = 91;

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
export async function loadModel(source) {
    let instance = null;
    const imports = { wasi_snapshot_preview1: systemInterface(() => instance.exports.memory) };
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

export class Model {
    constructor(exports) {
        this.x = exports;
    }

    get buffer() {
        return this.x.memory.buffer;
    }

    // { angle75 (-1 when never reached), angle100, step75, step100, halfAngle75, halfAngle100 }
    angles(spacingCm, axisAngleDeg, pattern) {
        this.x.sawSearch(spacingCm, axisAngleDeg, pattern);
        const at = this.x.sawAnswer();
        const ints = new Int32Array(this.buffer, at, 4);
        const floats = new Float32Array(this.buffer, at + 16, 2);
        return {
            angle75: ints[0],
            angle100: ints[1],
            step75: ints[2],
            step100: ints[3],
            halfAngle75: floats[0],
            halfAngle100: floats[1],
        };
    }

    // Source angles 0..90: the time part (double), level part and sum (single precision) of the
    // shift in percent, where the phantom source sits in degrees on a +-30 degree base, and the
    // steps at which 75 % and 100 % are first reached (0 when never).
    curve(spacingCm, axisAngleDeg, pattern) {
        this.x.sawComputeCurve(spacingCm, axisAngleDeg, pattern);
        const at = this.x.sawCurve();
        const doubles = 8 * SOURCE_ANGLES;
        const floats = 4 * SOURCE_ANGLES;
        const steps = new Int32Array(this.buffer, at + 2 * doubles + 2 * floats, 2);
        return {
            timeShift: new Float64Array(this.buffer, at, SOURCE_ANGLES).slice(),
            positionDeg: new Float64Array(this.buffer, at + doubles, SOURCE_ANGLES).slice(),
            levelShift: new Float32Array(this.buffer, at + 2 * doubles, SOURCE_ANGLES).slice(),
            shift: new Float32Array(this.buffer, at + 2 * doubles + floats, SOURCE_ANGLES).slice(),
            step75: steps[0],
            step100: steps[1],
        };
    }

    stageAngle(widthM, distanceM) {
        return this.x.sawStageAngle(widthM, distanceM);
    }

    // [{ spacingCm, axisAngleDeg, pattern, angle75, angle100, preset (-1 for none) }]
    nearest(wantedAngle100Deg, firstPattern, lastPattern) {
        const count = this.x.sawNearest(wantedAngle100Deg, firstPattern, lastPattern);
        const rows = new Int32Array(this.buffer, this.x.sawNearestRows(), 6 * count);
        const answer = [];
        for (let i = 0; i < count; ++i) {
            const [spacingCm, axisAngleDeg, pattern, angle75, angle100, preset] = rows.subarray(6 * i, 6 * i + 6);
            answer.push({ spacingCm, axisAngleDeg, pattern, angle75, angle100, preset });
        }
        return answer;
    }

    // The value a typed text stands for, as the program reads its fields: field 0 the spacing,
    // field 1 the axis angle.
    readField(field, text) {
        const bytes = new TextEncoder().encode(text);
        const at = this.x.sawTypedText(bytes.length);
        new Uint8Array(this.buffer, at, bytes.length).set(bytes);
        return this.x.sawReadField(field);
    }

    // [{ caption, spacingCm, axisAngleDeg, pattern }] in the order of the program's menu.
    presets() {
        const presets = [];
        for (let i = 0; i < this.x.sawPresetCount(); ++i) {
            const [spacingCm, axisAngleDeg, pattern] = new Int32Array(this.buffer, this.x.sawPresetValues(i), 3);
            const at = this.x.sawPresetCaption(i);
            const bytes = new Uint8Array(this.buffer, at);
            const caption = new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
            presets.push({ caption, spacingCm, axisAngleDeg, pattern });
        }
        return presets;
    }
}
