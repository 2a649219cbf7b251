"""What the AT-SPI scripts share: checks that count their failures, waiting on the accessibility bus
while its events are delivered, and finding the application's nodes."""
import os
import subprocess
import time

import pyatspi
from gi.repository import GLib

failures = 0
_process = None
_app = None


def check(what, condition, detail=""):
    global failures
    if condition:
        print("ok: " + what)
    else:
        failures += 1
        print("FAIL: " + what + (": " + detail if detail else ""))


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_until(condition, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.05)
        try:
            if condition():
                return True
        except GLib.Error:  # a request the application did not answer in time
            pass
    return condition()


def start(path):
    """Starts the application with Qt's accessibility bridge on."""
    global _process
    _process = subprocess.Popen([path], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    return _process


def stop():
    """Ends the started application, and reports: the exit status of the script."""
    _process.terminate()
    try:
        _process.wait(10)
    except subprocess.TimeoutExpired:
        _process.kill()
    return 1 if failures else 0


def focus_main_window():
    """Gives the main window the keyboard focus, once it is on the screen."""
    window = subprocess.run(["xdotool", "search", "--sync", "--name", "^Stereo Aufnahmewinkel$"],
                            capture_output=True, text=True, timeout=20).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)


# How a screen reader hears the two angles, per language: "at least 180", the unit, 75 % never reached.
SPOKEN = {
    "de": ("mindestens 180", "Grad", "75 % wird nicht erreicht"),
    "en": ("at least 180", "degrees", "75 % is not reached"),
}


def spoken_angles(sra_table, micab, micalpha, pattern, language="de"):
    """The angles of a pair as spoken, from the model's own table."""
    rows = subprocess.run([sra_table, "--micab", str(micab), "--micalpha", str(micalpha),
                           "--pattern", str(pattern)], capture_output=True, text=True, check=True).stdout
    _, _, _, a75, a100 = rows.splitlines()[1].split(",")
    at_least, unit, never = SPOKEN[language]
    full = f"100 %: {at_least} {unit}" if int(a100) >= 180 else f"100 %: {a100} {unit}"
    return full + ", " + (f"75 %: {a75} {unit}" if a75 else never)


def application():
    """The started application's node on the bus, once it is there."""
    global _app
    if _app is None:
        for candidate in pyatspi.Registry.getDesktop(0):
            try:
                if candidate is not None and candidate.get_process_id() == _process.pid:
                    _app = candidate
            except Exception:  # an application that went away meanwhile
                pass
    return _app


def descendants(node):
    yield node
    for child in node:
        if child is not None:
            yield from descendants(child)


def focused():
    for node in descendants(application()):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def find(role, name):
    for node in descendants(application()):
        if node.getRole() == role and node.name == name:
            return node
    return None


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "100", *keys], check=True)


def collect_notices():
    """The names of the notifications the program shows from now on, in order: what a screen reader
    announces."""
    notices = []

    def on_showing(event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            notices.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    return notices
