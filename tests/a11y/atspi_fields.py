"""The spacing and angle fields as a screen reader reads them, through AT-SPI.

Every request has a time limit: a request that hangs the application fails here within seconds.
For both fields, and for a text of two sentences, the text at, before and after every offset from 0
to the end is asked for by every kind of unit (character, word start and end, sentence start and
end, line start and end); each answer must be a piece of the text with its own offsets, hold or
border the offset as its kind says, and the line must be the whole text. The line and the attribute
run at the caret must be the whole text, the caret at the start and at the end. Last, the spacing
field's context menu, opened from the keyboard, must be German.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import Atspi, GLib  # noqa: E402

import atspi_common  # noqa: E402
from atspi_common import application, check, find, focused, key, wait_until  # noqa: E402

APP = sys.argv[1]
# A request the application does not answer fails after 5 s instead of holding the test (the
# application's first answers may take longer while it starts).
Atspi.set_timeout(5000, 30000)


app_process = atspi_common.start(APP)


BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}
LINE_KINDS = ("line start", "line end")


def ask(request, offset, boundary):
    """The answer as (text, start, end), or None when the request failed or timed out."""
    try:
        return tuple(request(offset, boundary))
    except GLib.Error as error:
        print("  " + request.__name__ + "(" + str(offset) + ") failed: " + str(error))
        return None


def units_of(text_iface, full, name):
    """Checks every request at every offset; returns the units at each offset by kind."""
    length = len(full)
    problems = []
    units = {}
    for kind, boundary in BOUNDARIES.items():
        at_units = []
        for offset in range(length + 1):
            at = ask(text_iface.getTextAtOffset, offset, boundary)
            before = ask(text_iface.getTextBeforeOffset, offset, boundary)
            after = ask(text_iface.getTextAfterOffset, offset, boundary)
            where = f"{kind} at {offset}: at {at!r}, before {before!r}, after {after!r}"
            if at is None or before is None or after is None:
                problems.append(where + " (no answer)")
                if at is None:  # the application is stuck: no use asking on
                    check(name + ": every request is answered", False, "\n  " + "\n  ".join(problems))
                    raise SystemExit(1)
                continue
            for answer in (at, before, after):
                text, start, end = answer
                if not (0 <= start <= end <= length and full[start:end] == text):
                    problems.append(where + " (not a piece of the text)")
            if kind in LINE_KINDS:
                if at != (full, 0, length):
                    problems.append(where + " (the line is not the whole text)")
            elif offset < length and not (at[1] <= offset < at[2]):
                problems.append(where + " (does not hold the offset)")
            elif offset == length and at != ("", length, length):
                problems.append(where + " (at the end: not empty)")
            if before[2] > max(offset, 0) or (offset < length and before[2] > at[1]):
                problems.append(where + " (before reaches past the unit)")
            if after[1] < min(offset + 1, length) and after[1] < at[2]:
                problems.append(where + " (after starts inside the unit)")
            at_units.append(at)
        units[kind] = at_units
    check(name + ": every offset and kind answered, each a piece of the text", not problems,
          "\n  " + "\n  ".join(problems[:20]))
    return problems, units


# Menu items that took the focus, in order.
menu_items = []


def on_focus(event):
    try:
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_MENU_ITEM:
            menu_items.append(event.source)
    except Exception:  # a node that went away meanwhile
        pass


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

app = None
try:
    check("the application appears on the accessibility bus", wait_until(lambda: application() is not None, 20))
    app = application()
    atspi_common.focus_main_window()
    check("the window takes the focus", wait_until(lambda: focused() is not None))

    spacing = find(pyatspi.ROLE_TEXT, "Abstand in cm") or find(pyatspi.ROLE_ENTRY, "Abstand in cm")
    angle = find(pyatspi.ROLE_TEXT, "Achsenwinkel in Grad") or find(pyatspi.ROLE_ENTRY, "Achsenwinkel in Grad")
    check("both fields are found", spacing is not None and angle is not None)

    for field, full in ((spacing, "Abstand: 65 cm"), (angle, "Winkel: 0 °")):
        text_iface = field.queryText()
        check(field.name + " reads " + repr(full), text_iface.getText(0, -1) == full,
              repr(text_iface.getText(0, -1)))
        started = time.monotonic()
        _, units = units_of(text_iface, full, field.name)
        print(f"  ({time.monotonic() - started:.1f} s for {3 * len(BOUNDARIES) * (len(full) + 1)} requests)")
        if "word start" in units:
            words = [u[0] for u in units["word start"]]
            print("  words by offset: " + repr(words))
    check("the spacing field's words are whole", units_of(spacing.queryText(), "Abstand: 65 cm", "spacing")[1]
          .get("word start", [None])[0] == ("Abstand", 0, 7))
    before_end = tuple(spacing.queryText().getTextBeforeOffset(14, pyatspi.TEXT_BOUNDARY_WORD_START))
    check("the word before the end of the spacing field is 'cm'", before_end == ("cm", 12, 14), repr(before_end))

    # Two sentences, set through the field's editable text.
    two = "Abstand: 65 cm. Zweiter Satz, drei Worte!"
    spacing.queryEditableText().setTextContents(two)
    check("a text of two sentences is set", wait_until(lambda: spacing.queryText().getText(0, -1) == two, 3))
    _, units = units_of(spacing.queryText(), two, "two sentences")
    sentences = sorted({u for u in units.get("sentence start", []) if u[0]})
    check("two sentences are told apart", [u[0].strip() for u in sentences] ==
          ["Abstand: 65 cm.", "Zweiter Satz, drei Worte!"], repr(sentences))
    spacing.queryEditableText().setTextContents("Abstand: 65 cm")

    # The line and the attributes' run at the caret: all of the text, wherever the caret stands.
    for field, full in ((spacing, "Abstand: 65 cm"), (angle, "Winkel: 0 °")):
        text_iface = field.queryText()
        for caret in (0, len(full)):
            text_iface.setCaretOffset(caret)
            wait_until(lambda: text_iface.caretOffset == caret, 3)
            line = tuple(text_iface.getTextAtOffset(text_iface.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START))
            check(f"{field.name}, caret at {caret}: the line is whole", line == (full, 0, len(full)), repr(line))
            _, start, end = text_iface.getAttributeRun(text_iface.caretOffset, False)
            check(f"{field.name}, caret at {caret}: the attributes' run is the whole text",
                  (start, end) == (0, len(full)), repr((start, end)))
            _, start, end = text_iface.getAttributes(text_iface.caretOffset)
            check(f"{field.name}, caret at {caret}: the attributes span the whole text",
                  (start, end) == (0, len(full)), repr((start, end)))
            # Where each character stands on the screen, as a screen magnifier or a braille
            # display's routing asks: inside the field, one after the other from left to right.
            box = field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            chars = [tuple(text_iface.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)) for i in range(len(full))]
            inside = all(box.x <= x and x + w <= box.x + box.width and box.y <= y and y + h <= box.y + box.height
                         and w > 0 and h > 0 for x, y, w, h in chars)
            check(f"{field.name}, caret at {caret}: every character lies inside the field", inside,
                  f"field {(box.x, box.y, box.width, box.height)}, characters {chars}")
            rising = all(chars[i][0] + chars[i][2] <= chars[i + 1][0] + 1 and chars[i][0] < chars[i + 1][0]
                         for i in range(len(chars) - 1))
            check(f"{field.name}, caret at {caret}: the characters rise with the offset", rising, repr(chars))

    # The context menu, opened from the keyboard in the spacing field.
    spacing.queryComponent().grabFocus()
    check("the spacing field takes the focus", wait_until(lambda: focused() is not None
                                                      and focused().name == "Abstand in cm"),
          repr(focused().name if focused() else None))
    extents = spacing.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(extents.x + 30), str(extents.y + extents.height // 2),
                    "click", "3"], check=True)

    # A popup menu is no child of the application on AT-SPI: it is reached through the item that
    # takes the focus when an arrow key enters the menu, as a screen reader reaches it. The click
    # returns before the menu is shown, and a Down that comes first moves the field's caret instead:
    # the key is sent again until an item has the focus.
    for _ in range(10):
        key("Down")
        if wait_until(lambda: menu_items, 1):
            break
    items = [child.name for child in menu_items[-1].parent if child is not None] if menu_items else None
    print("  context menu: " + repr(items))
    expected = ["Rückgängig\tStrg+Z", "Wiederherstellen\tStrg+Umschalt+Z", "", "Ausschneiden", "Kopieren",
                "Einfügen", "Löschen", "", "Alles auswählen"]
    check("the field's context menu is German", items == expected, repr(items))
    key("Escape")
finally:
    status = atspi_common.stop()

sys.exit(status)
