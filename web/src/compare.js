// A pair kept for comparison (A) beside the pair the controls set (B): the three commands, A's line
// beside the large angles, what the scene and the curve draw of A, and what is said after a change.
// The page's state holds A as state.a ({ ab, winkel, char }, or null without a comparison); every word
// and number of A comes from the module, as B's do.
import { language, word } from './words.js';

// The pairs a command leaves: Keep pins B as A, Swap exchanges them, End drops A.
export function keptPair(state) {
    return { a: { ab: state.ab, winkel: state.winkel, char: state.char } };
}

export function swappedPairs(state) {
    return { ab: state.a.ab, winkel: state.a.winkel, char: state.a.char, a: { ab: state.ab, winkel: state.winkel, char: state.char } };
}

export const ENDED = Object.freeze({ a: null });

const keyOf = (pair) => `${pair.ab},${pair.winkel},${pair.char}`;

// model: the module; elements: { keep, swap, end, line } (the three buttons and A's line);
// curve: the curve's drawing; command(name): called with 'keep', 'swap' or 'end'.
export function createCompare({ model, elements, curve, command }) {
    const { keep, swap, end, line } = elements;
    let words = {};
    // What was last drawn of A, by its pair and the language: A changes only by a command, so a step
    // of a slider finds it drawn already and asks the module nothing for it.
    let shownKey = '';
    let kept = null;

    keep.addEventListener('click', () => command('keep'));
    swap.addEventListener('click', () => command('swap'));
    end.addEventListener('click', () => {
        command('end');
        // The button is disabled now; the focus goes to the one that starts a comparison again.
        keep.focus();
    });

    // The commands' words anew, in the module's language.
    function relabel() {
        words = model.compareWords();
        for (const [button, key] of [[keep, 'keep'], [swap, 'swap'], [end, 'end']]) {
            if (button.textContent !== words[key]) button.textContent = words[key];
        }
        shownKey = '';
    }

    // Shows A (or no comparison, for null) and gives what the scene draws of it: { answer, labels }
    // or null.
    function show(a) {
        const key = a ? `${keyOf(a)},${language()}` : '';
        if (key === shownKey) return kept;
        shownKey = key;
        swap.disabled = a === null;
        end.disabled = a === null;
        line.textContent = a ? model.comparedAngles('A', a) : '';
        if (!a) {
            kept = null;
            curve.drawKept(null);
            return kept;
        }
        const answer = model.angles(a.ab, a.winkel, a.char);
        kept = {
            answer,
            labels: [`A: ${word('sceneLabel', 100, model.shownAngle(answer.angle100))}`,
                answer.angle75 >= 0 ? `A: ${word('sceneLabel', 75, model.shownAngle(answer.angle75))}` : ''],
        };
        curve.drawKept(model.curve(a.ab, a.winkel, a.char));
        return kept;
    }

    // What is said after a change: B first, then A, while there is a comparison; else `alone()`.
    function spoken(state, alone) {
        return state.a ? model.spokenComparison(state, state.a) : alone();
    }

    return { relabel, show, spoken, get words() { return words; } };
}
