#!/usr/bin/python3
"""QUIMBEL.COM under DOSBox: every case in one DOSBox start, from one batch
file. Each run's standard output goes to a file, and its errorlevel is read
inside DOS by an IF ERRORLEVEL ladder, since DOSBox itself always ends with 0.

Usage: dosbox_run.py QUIMBEL.COM
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from dos_text import USAGE, confirmation

TIMEOUT_SECONDS = 120


# The command line after QUIMBEL, and the address it gives (None: rejected).
CASES = [
    ("", None),
    (" 278 378", None),
    (" 378 x", None),
    (' ""', None),
    (" 0x278", None),
    (" 3BC", None),
    (" 956", None),
    (" h278", None),
    (" -378", None),
    (" -278", None),
    (" +-278", None),
    (" 27 8", None),
    (' "27 8"', None),
    (" 278\t378", None),
    (" 65814", None),
    (" -65258", None),
    (" 4294967574", None),
    (" 278", 278),
    (" 378", 378),
    (" 0278", 278),
    (" +278", 278),
    (" 278h", 278),
    (' "278 abc"', 278),
    (' "  +0378"', 378),
    (' "\t378"', 378),
    (' " \t \t278"', 278),
    ("   378", 378),
    (" " + "0" * 110 + "378", 378),
]

# Writes "case errorlevel" for the case named by %1. Errorlevel n matches
# every level from n up, so the ladder goes from the top.
LEVEL_BAT = """@ECHO OFF
IF ERRORLEVEL 255 GOTO L255
IF ERRORLEVEL 3 GOTO OTHER
IF ERRORLEVEL 2 GOTO L2
IF ERRORLEVEL 1 GOTO L1
ECHO %1 0>>LEVELS.TXT
GOTO END
:L1
ECHO %1 1>>LEVELS.TXT
GOTO END
:L2
ECHO %1 2>>LEVELS.TXT
GOTO END
:OTHER
ECHO %1 other>>LEVELS.TXT
GOTO END
:L255
ECHO %1 255>>LEVELS.TXT
:END
"""

DOSBOX_CONF = """[sdl]
fullscreen=false
[dosbox]
memsize=4
[cpu]
cycles=max
[mixer]
nosound=true
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[midi]
mpu401=none
mididevice=none
"""


def dos_lines(lines):
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def main():
    com = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        drive = os.path.join(scratch, "c")
        home = os.path.join(scratch, "home")
        os.mkdir(drive)
        os.mkdir(home)
        shutil.copy(com, os.path.join(drive, "QUIMBEL.COM"))

        run_bat = ["@ECHO OFF"]
        for number, (tail, _) in enumerate(CASES):
            run_bat.append("QUIMBEL%s >O%02d.TXT" % (tail, number))
            run_bat.append("CALL LEVEL.BAT %02d" % number)
        with open(os.path.join(drive, "RUN.BAT"), "wb") as f:
            f.write(dos_lines(run_bat))
        with open(os.path.join(drive, "LEVEL.BAT"), "wb") as f:
            f.write(dos_lines(LEVEL_BAT.splitlines()))
        conf = os.path.join(scratch, "dosbox.conf")
        with open(conf, "w") as f:
            f.write(DOSBOX_CONF)

        env = dict(os.environ, HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        started = time.monotonic()
        box = subprocess.run(
            ["timeout", str(TIMEOUT_SECONDS), "dosbox", "-conf", conf,
             "-c", "mount c " + drive, "-c", "c:", "-c", "call RUN.BAT", "-c", "exit"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        print("DOSBox ran %d cases in %.1f s" % (len(CASES), time.monotonic() - started))
        if box.returncode != 0:
            print(box.stdout.decode(errors="replace"))
            print("dosbox ended with %d" % box.returncode)
            return 1

        levels = {}
        levels_path = os.path.join(drive, "LEVELS.TXT")
        if os.path.exists(levels_path):
            with open(levels_path, "rb") as f:
                for line in f.read().decode("ascii").splitlines():
                    number, level = line.split()
                    levels.setdefault(int(number), []).append(level)

        for number, (tail, portno) in enumerate(CASES):
            want_out = USAGE if portno is None else confirmation(portno)
            want_level = "255" if portno is None else "0"
            out_path = os.path.join(drive, "O%02d.TXT" % number)
            out = open(out_path, "rb").read() if os.path.exists(out_path) else None
            if out != want_out:
                failures.append("QUIMBEL%r: output %r, want %r" % (tail, out, want_out))
            if levels.get(number) != [want_level]:
                failures.append("QUIMBEL%r: errorlevel %s, want %s" % (tail, levels.get(number), want_level))

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
