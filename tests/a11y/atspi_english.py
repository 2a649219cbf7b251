"""The English program as a screen reader receives it, through AT-SPI.

Starts the application for a desktop that asks for English (the test sets LANGUAGE), walks every
node of the main window, its menus and the info window, and checks that no name, description or
notification holds a German word (the list in tests/german_words.txt) but the product's own name;
a slider step and a preset are spoken in English, with the angles from sra-table.
"""
import os
import re
import sys

import pyatspi

import atspi_common
from atspi_common import application, check, descendants, find, focused, key, pump, wait_until

APP, SRA_TABLE = sys.argv[1], sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))
ALLOWED = ["Stereo Aufnahmewinkel", "https://de.wikipedia.org/wiki/Stereofonie"]
with open(os.path.join(HERE, "..", "german_words.txt"), encoding="utf-8") as words_file:
    GERMAN = [line.strip() for line in words_file if line.strip() and not line.startswith("#")]


def german_in(text):
    for name in ALLOWED:
        text = text.replace(name, "")
    found = [word for word in GERMAN if re.search(r"\b" + re.escape(word) + r"\b", text)]
    if re.search("[äöüÄÖÜß]", text):
        found.append("umlaut or ß")
    return found


def angles(micab, micalpha, pattern):
    return atspi_common.spoken_angles(SRA_TABLE, micab, micalpha, pattern, "en")


def german_nodes(root):
    found = []
    for node in descendants(root):
        try:
            texts = [node.name or "", node.description or ""]
            role = node.getRoleName()
        except Exception:  # a node that went away meanwhile
            continue
        try:
            texts.append(node.queryText().getText(0, -1) or "")
        except NotImplementedError:  # a node without text of its own
            pass
        for text in texts:
            if german_in(text):
                found.append(f"{role} {text[:70]!r}: {german_in(text)}")
    return found


notices = atspi_common.collect_notices()
app_process = atspi_common.start(APP)

try:
    check("the application appears on the accessibility bus", wait_until(lambda: application() is not None, 20))
    app = application()
    atspi_common.focus_main_window()
    check("the spacing slider has the focus at start, named in English",
          wait_until(lambda: focused() is not None and focused().name == "Spacing"),
          repr(focused().name if focused() else None))
    check("at start the spacing slider carries the angles in English",
          focused() is not None and focused().description.startswith(angles(65, 0, 2) + ". "),
          repr(focused().description if focused() else None))

    notices.clear()
    key("Right")
    check("a slider step is spoken in English",
          wait_until(lambda: notices == [angles(66, 0, 2)], 5), repr(notices))
    notices.clear()
    key("ctrl+5")
    check("a preset is spoken with its name, in English",
          wait_until(lambda: notices == ["ORTF. " + angles(17, 110, 2)], 5), repr(notices))

    # Each menu opened once, so that its items are on the bus.
    for menu_key in ("alt+e", "alt+l"):
        key(menu_key)
        pump(0.5)
        key("Escape")
        pump(0.3)
    menus = [node.name for node in descendants(app) if node.getRole() in (pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM)]
    check("the menus and their items are named in English",
          all(name in menus for name in ("File", "Edit", "Audio Example", "Quit", "AB 35 cm", "Play Through Loudspeakers")),
          repr(menus))
    check("the main window and its menus hold no German word", german_nodes(app) == [],
          "\n  " + "\n  ".join(german_nodes(app)))

    key("ctrl+i")
    check("the info window is named in English",
          wait_until(lambda: any(node.name == "About Tondora" for node in app)),
          repr([node.name for node in app]))
    pump(0.5)
    check("the info window holds no German word", german_nodes(app) == [],
          "\n  " + "\n  ".join(german_nodes(app)))
finally:
    status = atspi_common.stop()

sys.exit(status)
