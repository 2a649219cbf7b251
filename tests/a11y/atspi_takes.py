"""Own takes through the pair, as a screen reader and a listener meet them, through AT-SPI.

Opens "Eigene Aufnahmen …" from the keyboard (Alt+H, E) on ORTF, adds a take through the file dialog
(Alt+H in the dialog, the path typed, Return), finds it in the list with its direction as a spin
button named for it, every control of the dialog named, turns the direction to -40 through the
spin button's value, presses "Anhören" through its action and records the PulseAudio null sink
(tests/with_pulse.sh) with parec while the take plays. takes_check then finds the native render of
the take at -40 through ORTF in the recording, both channels whole and at their level.
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

import pyatspi

import atspi_common
from atspi_common import application, check, key, pump, wait_until

APP, TAKES_CHECK = sys.argv[1], sys.argv[2]
folder = tempfile.mkdtemp()
take = os.path.join(folder, "take.wav")
recording = os.path.join(folder, "recorded.wav")

# Two seconds of noise at 44.1 kHz, whatever rate the server runs at.
with wave.open(take, "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(44100)
    noise = random.Random(7)
    out.writeframes(b"".join(struct.pack("<h", int(noise.uniform(-8000, 8000))) for _ in range(88200)))


def nodes(role, name=None):
    return [n for n in atspi_common.descendants(application())
            if n.getRole() == role and (name is None or n.name == name)]


def streams():
    return subprocess.run(["pactl", "list", "short", "sink-inputs"], capture_output=True, text=True).stdout.split()


app_process = atspi_common.start(APP)
recorder = None
try:
    check("the application appears on the accessibility bus", wait_until(lambda: application() is not None, 20))
    atspi_common.focus_main_window()
    key("ctrl+5")
    key("alt+h")
    pump(0.5)
    key("e")
    check("Alt+H, E opens the dialog 'Eigene Aufnahmen'",
          wait_until(lambda: nodes(pyatspi.ROLE_DIALOG, "Eigene Aufnahmen"), 10))
    dialog = subprocess.run(["xdotool", "search", "--sync", "--name", "^Eigene Aufnahmen$"],
                            capture_output=True, text=True, timeout=20).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", dialog], check=True)
    pump(0.3)
    key("alt+h")
    check("Alt+H in the dialog opens the file dialog",
          wait_until(lambda: nodes(pyatspi.ROLE_DIALOG, "Aufnahmen hinzufügen")
                     or nodes(pyatspi.ROLE_FILE_CHOOSER, "Aufnahmen hinzufügen"), 10))
    pump(0.5)
    subprocess.run(["xdotool", "type", "--delay", "20", take], check=True)
    key("Return")
    check("the take is in the list under its name",
          wait_until(lambda: nodes(pyatspi.ROLE_RADIO_BUTTON, "take.wav"), 10))
    spins = nodes(pyatspi.ROLE_SPIN_BUTTON, "Richtung von take.wav")
    check("its direction is a spin button named for it", len(spins) == 1)
    if spins:
        value = spins[0].queryValue()
        check("one take starts in the middle, -90 to 90 allowed",
              (value.currentValue, value.minimumValue, value.maximumValue) == (0, -90, 90),
              f"{value.currentValue}, {value.minimumValue}..{value.maximumValue}")
        value.currentValue = -40
        check("the direction turns to -40", wait_until(lambda: spins[0].queryValue().currentValue == -40, 5))
    buttons = nodes(pyatspi.ROLE_PUSH_BUTTON)
    unnamed = [b for b in buttons if not b.name]
    check("every button of the dialog is named", buttons and not unnamed, str(len(unnamed)))

    recorder = subprocess.Popen(["parec", "-d", "probe.monitor", "--latency-msec=20", "--format=float32le",
                                 "--channels=2", f"--rate={os.environ['SAW_TEST_PULSE_RATE']}",
                                 "--file-format=wav", recording])
    wait_until(lambda: os.path.exists(recording) and os.path.getsize(recording) > 4096, 10)
    play = nodes(pyatspi.ROLE_PUSH_BUTTON, "Anhören")
    check("the dialog has 'Anhören'", len(play) == 1)
    play[0].queryAction().doAction(0)
    check("the take plays into the sound server", wait_until(lambda: streams(), 30))
    check("and plays to its end", wait_until(lambda: not streams(), 30))
    pump(1.5)
    recorder.send_signal(2)
    recorder.wait(10)
    recorder = None
    found = subprocess.run([TAKES_CHECK, recording, take, "-40", "17", "110", "2"], capture_output=True, text=True)
    print(found.stdout, end="")
    check("the recording holds the native render of the take at -40 through ORTF", found.returncode == 0)
finally:
    if recorder is not None:
        recorder.kill()
    status = atspi_common.stop()
sys.exit(status)
