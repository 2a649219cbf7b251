"""The "Vergleich" menu as a screen reader receives it, through AT-SPI.

Finds the menu after the others with its three items, their names and shortcuts, swapping and ending
unavailable without a kept pair. Keeps ab 65 cm with Ctrl+M, sets ORTF, and hears one notification
that names B, then A; the scene's description names both. Ctrl+T swaps them; "Vergleich beenden",
chosen through the item's own AT-SPI action, ends the comparison. The expected angles come from
sra-table.
"""
import sys

import pyatspi

import atspi_common
from atspi_common import application, check, descendants, find, key, pump, wait_until

APP, SRA_TABLE = sys.argv[1], sys.argv[2]


def angles(micab, micalpha, pattern):
    return atspi_common.spoken_angles(SRA_TABLE, micab, micalpha, pattern, "de")


notices = atspi_common.collect_notices()

app_process = atspi_common.start(APP)


def menu_titles():
    bar = next((n for n in descendants(application()) if n.getRole() == pyatspi.ROLE_MENU_BAR), None)
    return [child.name for child in bar] if bar is not None else []


def item(name):
    return find(pyatspi.ROLE_MENU_ITEM, name)


def enabled(name):
    node = item(name)
    return node is not None and node.getState().contains(pyatspi.STATE_ENABLED)


def shortcut(name):
    node = item(name)
    try:
        return node.queryAction().getKeyBinding(0)
    except Exception:  # no action interface
        return None


def scene():
    return find(pyatspi.ROLE_CANVAS, "Szene mit Aufnahmewinkeln") or next(
        (n for n in descendants(application()) if n.name == "Szene mit Aufnahmewinkeln"), None)


def change(what, keys, said):
    notices.clear()
    key(*keys)
    wait_until(lambda: len(notices) >= 1)
    pump(0.5)  # a second notice for the same change would arrive by now
    check(what + ": one notification says " + repr(said), notices == [said], repr(notices))


try:
    check("the application appears on the accessibility bus", wait_until(lambda: application() is not None, 20))
    atspi_common.focus_main_window()
    wait_until(lambda: scene() is not None)
    titles = menu_titles()
    check("the comparison's menu comes after the others",
          titles == ["Ablage", "Bearbeiten", "Hörprobe", "Vergleich"], repr(titles))
    for name, keys in (("Als Vergleich merken", "Ctrl+M"), ("A und B tauschen", "Ctrl+T"),
                       ("Vergleich beenden", "")):
        check("the item " + repr(name) + " is there", item(name) is not None)
        got = shortcut(name)
        binding = (got or "").replace("Strg", "Ctrl")
        check(repr(name) + "'s shortcut: " + (keys or "none"), keys in binding if keys else "Ctrl" not in binding,
              repr(got))
    check("keeping is there at start", enabled("Als Vergleich merken"))
    check("swapping is unavailable without a kept pair", not enabled("A und B tauschen"))
    check("ending is unavailable without a kept pair", not enabled("Vergleich beenden"))

    ab65, ortf = angles(65, 0, 0), angles(17, 110, 2)
    change("ab 65 cm", ["ctrl+2"], "ab 65 cm. " + ab65)
    change("ab 65 cm kept", ["ctrl+m"], "ab 65 cm. B: " + ab65 + ". A: ab 65 cm, " + ab65 + ".")
    check("swapping is there with a kept pair", wait_until(lambda: enabled("A und B tauschen"), 3))
    check("ending is there with a kept pair", enabled("Vergleich beenden"))
    both = "B: " + ortf + ". A: ab 65 cm, " + ab65 + "."
    change("ORTF beside it", ["ctrl+5"], "ORTF. " + both)
    description = scene().description
    check("the scene's description names B, then A", description == "Aufnahmewinkel " + both
          + " B: Abstand 17 cm, Achsenwinkel 110 Grad.", repr(description))

    swapped = "B: " + ab65 + ". A: ORTF, " + ortf + "."
    change("swapped", ["ctrl+t"], "ab 65 cm. " + swapped)
    description = scene().description
    check("the scene's description follows the swap", description == "Aufnahmewinkel " + swapped
          + " B: Abstand 65 cm, Achsenwinkel 0 Grad.", repr(description))

    notices.clear()
    end = item("Vergleich beenden")
    end.queryAction().doAction(0)
    wait_until(lambda: len(notices) >= 1)
    pump(0.5)
    check("ended: one notification with B's angles alone", notices == ["ab 65 cm. " + ab65], repr(notices))
    description = scene().description
    check("ended: the scene's description names one pair",
          description == "Aufnahmewinkel " + ab65 + ". Abstand 65 cm, Achsenwinkel 0 Grad.", repr(description))
    check("ended: swapping is unavailable again", wait_until(lambda: not enabled("A und B tauschen"), 3))
finally:
    status = atspi_common.stop()

sys.exit(status)
