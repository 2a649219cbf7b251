// Hearing the pair: the module's render of a row of sources, played through Web Audio once a tap asks
// for it (browsers start sound only then). While the row plays, the source that sounds is handed on,
// so that the scene and the curve can show it; nothing is said unless asked. A row the module refuses
// to render is not played: onRefused gets the module's words for it, and '' once a row plays. A row
// may come later (render returns a promise of it, as the own takes' render in a worker does): it
// counts as playing while it is made, and stop() drops it through onCancel.
//
// With a pair kept for comparison, both pairs are rendered when the row starts; handOver() then
// switches the sound to the pair the controls set now at the same moment of the row, crossfading so
// that the switch does not click, without starting the row again.

// The rates the module renders at.
const RATES = [44100, 48000];

// The crossfade of a switch between the pairs: short enough to be heard as one moment of the row,
// long enough that the step between two renders makes no click.
export const CROSSFADE_S = 0.015;

// render(how, rate, pair): the module's row for a pair, or a promise of it; pairs(): [the pair set
// now, the kept pair or null].
export function createListening({ render, pairs, onSource, onRefused = () => {}, onCancel = () => {} }) {
    let context = null;
    let voice = null; // { source, gain } that sounds now
    let coming = null; // a row still being made
    let late = false; // the row playing came later, from a worker: it has no other pair to switch to
    let row = null;
    let mode = 'loudspeakers';
    let renderRate = 48000;
    let started = 0;
    let frame = 0;
    let shown;
    // The renders of the row that plays, by pair: the other pair is ready before a switch asks.
    const renders = new Map();

    function tell(sourceDeg) {
        if (sourceDeg === shown) return;
        shown = sourceDeg;
        onSource(sourceDeg);
    }

    // The source of the stretch being heard now, or null before, between rows and after.
    function current() {
        if (!row || !context) return null;
        const at = Math.floor(((context.currentTime - started) * row.rate) / row.segmentFrames);
        return at >= 0 && at < row.sources.length ? row.sources[at] : null;
    }

    function follow() {
        tell(current());
        frame = requestAnimationFrame(follow);
    }

    function silence(v, at = 0) {
        v.source.onended = null;
        v.source.stop(at);
        // Disconnected once it has stopped, so that the fade out is heard whole.
        v.source.addEventListener('ended', () => {
            v.source.disconnect();
            v.gain.disconnect();
        });
    }

    function stop() {
        if (coming) {
            coming = null;
            onCancel();
        }
        cancelAnimationFrame(frame);
        if (voice) {
            silence(voice);
            voice = null;
        }
        row = null;
        renders.clear();
        tell(null);
    }

    // The module renders at the device's rate where it can; at any other the browser resamples.
    function rate() {
        context ??= new AudioContext();
        return RATES.includes(context.sampleRate) ? context.sampleRate : 48000;
    }

    function keyOf(pair) {
        return `${pair.ab},${pair.winkel},${pair.char}`;
    }

    function withBuffer(r) {
        const buffer = context.createBuffer(2, r.left.length, r.rate);
        buffer.copyToChannel(r.left, 0);
        buffer.copyToChannel(r.right, 1);
        return { ...r, buffer };
    }

    // The row of `pair`, rendered once per row played (throws the module's refusal). Only rows made at
    // once are kept for a switch: a row made in a worker is the takes', which play one pair.
    function rowOf(pair) {
        const key = keyOf(pair);
        if (!renders.has(key)) {
            const r = render(mode, renderRate, pair);
            if (typeof r?.then === 'function') return r;
            renders.set(key, withBuffer(r));
        }
        return renders.get(key);
    }

    // A voice for `r` from `offset` seconds into the row at context time `at`, faded in where asked.
    function sound(r, at, offset, fadeIn) {
        const source = context.createBufferSource();
        source.buffer = r.buffer;
        const gain = context.createGain();
        source.connect(gain).connect(context.destination);
        if (fadeIn) {
            gain.gain.setValueAtTime(0, at);
            gain.gain.linearRampToValueAtTime(1, at + CROSSFADE_S);
        }
        source.onended = stop;
        source.start(at, offset);
        return { source, gain };
    }

    // how: 'loudspeakers' or 'headphones'.
    function play(how) {
        stop();
        mode = how;
        renderRate = rate();
        if (context.state === 'suspended') context.resume();
        const [now, kept] = pairs();
        let made;
        try {
            made = rowOf(now);
            if (kept && typeof made?.then !== 'function') rowOf(kept);
        } catch (error) {
            if (error.name !== 'ModelRefusal') throw error;
            renders.clear();
            onRefused(error.message);
            return;
        }
        if (typeof made?.then !== 'function') {
            start(made);
            return;
        }
        coming = made;
        made.then((ready) => {
            if (coming !== made) return;
            coming = null;
            start(withBuffer(ready), true);
        }, (error) => {
            if (coming !== made) return;
            coming = null;
            if (error.name !== 'ModelRefusal') throw error;
            onRefused(error.message);
        });
    }

    function start(made, cameLater = false) {
        row = made;
        late = cameLater;
        onRefused('');
        started = context.currentTime;
        voice = sound(row, started, 0, false);
        follow();
    }

    // The pairs were swapped while the row plays: the pair set now takes over at the moment of the row
    // that sounds, the one before fades out as it fades in.
    function handOver() {
        if (!voice || late) return;
        let next;
        try {
            next = rowOf(pairs()[0]);
        } catch (error) {
            if (error.name !== 'ModelRefusal') throw error;
            onRefused(error.message);
            return;
        }
        const at = context.currentTime;
        const offset = at - started;
        if (offset >= next.buffer.duration) return;
        voice.gain.gain.setValueAtTime(1, at);
        voice.gain.gain.linearRampToValueAtTime(0, at + CROSSFADE_S);
        silence(voice, at + CROSSFADE_S);
        voice = sound(next, at, offset, true);
        row = next;
    }

    return {
        play,
        stop,
        handOver,
        rate,
        get playing() {
            return voice !== null || coming !== null;
        },
        get mode() {
            return mode;
        },
        current,
    };
}
