"""The recording angles as a screen reader receives them, through AT-SPI.

Starts the application with Qt's accessibility bridge, presses keys as a user would (a slider step,
a preset, a pattern step, a typed value with Return) and checks after each change that the control
that has the focus still has it and carries the new angles in its description, and that exactly one
notification with the angles appeared. The expected angles come from sra-table.
"""
import sys

import pyatspi

import atspi_common
from atspi_common import application, check, find, focused, key, pump, wait_until

APP, SRA_TABLE = sys.argv[1], sys.argv[2]


def angles(micab, micalpha, pattern):
    return atspi_common.spoken_angles(SRA_TABLE, micab, micalpha, pattern, "de")


notices = atspi_common.collect_notices()

# The spacing field's focus, caret and selection events, in the order a screen reader gets them.
field_events = []


def on_field_event(event):
    try:
        if event.source is None or event.source.name != "Abstand in cm":
            return
    except Exception:  # a node that went away meanwhile
        return
    if event.type.startswith("object:state-changed:focused"):
        if event.detail1:
            field_events.append("focused")
    else:
        field_events.append(event.type.split(":")[1])


for field_event in ("object:state-changed:focused", "object:text-caret-moved", "object:text-selection-changed"):
    pyatspi.Registry.registerEventListener(on_field_event, field_event)

app_process = atspi_common.start(APP)


app = None
try:
    check("the application appears on the accessibility bus", wait_until(lambda: application() is not None, 20))
    app = application()
    atspi_common.focus_main_window()
    check("the spacing slider has the focus at start",
          wait_until(lambda: focused() is not None and focused().name == "Abstand"))
    start = focused()
    check("at start the spacing slider carries the angles",
          start.description.startswith(angles(65, 0, 2) + ". "), repr(start.description))
    pump(0.5)
    check("nothing is announced at start", notices == [], repr(notices))

    def change(what, keys, control, spoken, said):
        notices.clear()
        key(*keys)
        wait_until(lambda: len(notices) >= 1 and focused() is not None
                   and focused().description.startswith(spoken))
        pump(0.5)  # a second notice for the same change would arrive by now
        now = focused()
        check(what + ": the focus stays on " + control, now is not None and now.name == control,
              repr(now.name if now else None))
        check(what + ": the focused control carries " + spoken,
              now is not None and now.description.startswith(spoken + ". "),
              repr(now.description if now else None))
        check(what + ": one notification says " + repr(said), notices == [said], repr(notices))

    change("slider step", ["Right"], "Abstand", angles(66, 0, 2), angles(66, 0, 2))
    change("preset ORTF", ["ctrl+5"], "Abstand", angles(17, 110, 2), "ORTF. " + angles(17, 110, 2))
    check("the preset's name over the scene is readable", find(pyatspi.ROLE_LABEL, "ORTF") is not None)

    key("Tab", "Tab", "Tab")
    check("Tab reaches the pattern slider, named with its pattern",
          wait_until(lambda: focused() is not None and focused().name == "Richtcharakteristik: Niere"),
          repr(focused().name if focused() else None))
    change("pattern step", ["Right"], "Richtcharakteristik: Hyperniere", angles(17, 110, 3),
           "Hyperniere. " + angles(17, 110, 3))
    check("the coefficient label is readable", find(pyatspi.ROLE_LABEL, "Char. 0.334") is not None)

    field_events.clear()
    key("Tab")
    check("Tab reaches the spacing field", wait_until(lambda: focused() is not None
                                                      and focused().name == "Abstand in cm"))
    wait_until(lambda: "focused" in field_events, 3)
    # Orca takes a caret event for the focus: one before the focus event leaves the name unspoken.
    before_focus = field_events[:field_events.index("focused")] if "focused" in field_events else field_events
    check("Tab into the field: the focus comes before any caret event",
          "focused" in field_events and "text-caret-moved" not in before_focus, repr(field_events))
    field_events.clear()
    key("ctrl+a")
    check("Ctrl+A on the whole text selected is still told",
          wait_until(lambda: "text-selection-changed" in field_events, 3), repr(field_events))
    change("typed value with Return", ["ctrl+a", "8", "0", "Return"], "Abstand in cm", angles(80, 110, 3),
           angles(80, 110, 3))
    field = focused()
    text = field.queryText().getText(0, -1) if field is not None else None
    check("the field shows the value taken", text == "Abstand: 80 cm", repr(text))

    key("ctrl+i")
    check("the info window has a name",
          wait_until(lambda: any(node.name == "Info zu Tondora" for node in app)),
          repr([node.name for node in app]))
finally:
    status = atspi_common.stop()

sys.exit(status)
