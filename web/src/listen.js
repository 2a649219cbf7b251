// Hearing the pair: the module's render of a row of sources, played through Web Audio once a tap asks
// for it (browsers start sound only then). While the row plays, the source that sounds is handed on,
// so that the scene and the curve can show it; nothing is said unless asked. A row the module refuses
// to render is not played: onRefused gets the module's words for it, and '' once a row plays. A row
// may come later (render returns a promise of it, as the own takes' render in a worker does): it
// counts as playing while it is made, and stop() drops it through onCancel.

// The rates the module renders at.
const RATES = [44100, 48000];

export function createListening({ render, onSource, onRefused = () => {}, onCancel = () => {} }) {
    let context = null;
    let coming = null; // a row still being made
    let node = null;
    let row = null;
    let mode = 'loudspeakers';
    let started = 0;
    let frame = 0;
    let shown;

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

    function stop() {
        if (coming) {
            coming = null;
            onCancel();
        }
        cancelAnimationFrame(frame);
        if (node) {
            node.onended = null;
            node.stop();
            node.disconnect();
            node = null;
        }
        row = null;
        tell(null);
    }

    // The module renders at the device's rate where it can; at any other the browser resamples.
    function rate() {
        context ??= new AudioContext();
        return RATES.includes(context.sampleRate) ? context.sampleRate : 48000;
    }

    // how: 'loudspeakers' or 'headphones'.
    function play(how) {
        stop();
        mode = how;
        const at = rate();
        if (context.state === 'suspended') context.resume();
        let made;
        try {
            made = render(how, at);
        } catch (error) {
            if (error.name !== 'ModelRefusal') throw error;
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
            start(ready);
        }, (error) => {
            if (coming !== made) return;
            coming = null;
            if (error.name !== 'ModelRefusal') throw error;
            onRefused(error.message);
        });
    }

    function start(made) {
        row = made;
        onRefused('');
        const buffer = context.createBuffer(2, row.left.length, row.rate);
        buffer.copyToChannel(row.left, 0);
        buffer.copyToChannel(row.right, 1);
        node = context.createBufferSource();
        node.buffer = buffer;
        node.connect(context.destination);
        node.onended = stop;
        started = context.currentTime;
        node.start(started);
        follow();
    }

    return {
        play,
        stop,
        rate,
        get playing() {
            return node !== null || coming !== null;
        },
        get mode() {
            return mode;
        },
        current,
    };
}
