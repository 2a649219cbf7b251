// The own takes' render off the page's thread: this worker loads the module and mixes the takes it is
// handed through the pair, telling how far it has come after each block. The page stays free to take
// taps and draw while a long render runs; to cancel, it ends the worker (the module runs the mix in one
// call and reads no message before it is done) and starts another for the next render.
//
// In:  { spacingCm, axisAngleDeg, pattern, mode, rate, language, takes: [{ name, directionDeg, samples }] }
// Out: { progress } while it renders, then { row } (the channels handed over, not copied), or
//      { refused } with the module's words, or { failed } with what went wrong.
import { loadModel } from './model.js';

const ready = fetch('saw.wasm').then((response) => {
    if (!response.ok) throw new Error(`saw.wasm: ${response.status}`);
    return loadModel(response, { onMixProgress: (progress) => postMessage({ progress }) });
});

onmessage = async ({ data }) => {
    try {
        const model = await ready;
        model.setLanguage(data.language);
        const row = model.mix(data.spacingCm, data.axisAngleDeg, data.pattern, data.mode, data.takes, data.rate);
        postMessage({ row }, [row.left.buffer, row.right.buffer]);
    } catch (error) {
        postMessage(error.name === 'ModelRefusal' ? { refused: error.message } : { failed: `${error.message}` });
    }
};
