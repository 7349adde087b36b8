#!/usr/bin/python3
"""QUIMBEL.COM under DOSBox, every DOS row of the command-line table twice
in one DOSBox start: first on DOSBox's own BIOS, which reports no Micro
Channel, then after MCABIOS.COM, resident, answers INT 15h C0h as a PS/2
does. Each run goes through ERR2FILE.COM, so that handle 2 lands in a file
as handle 1 does; the errorlevel is read inside DOS by an IF ERRORLEVEL
ladder, since DOSBox itself always ends with 0.

Usage: dosbox_run.py QUIMBEL.COM MCABIOS.COM ERR2FILE.COM
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import dos_tails
from dos_text import USAGE, NO_MICRO_CHANNEL, confirmation

TIMEOUT_SECONDS = 120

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
    return b"".join(line + b"\r\n" for line in lines)


def main():
    com, mcabios, err2file = sys.argv[1:4]
    rows = [row for row in dos_tails.load() if row.where in ("all", "dos")]
    # (name of the run, tail, what handle 1 gets, handle 2, errorlevel)
    cases = []
    for row in rows:
        if row.portno is None:
            cases.append(("%s, DOSBox's BIOS" % row.name, row.tail, USAGE, b"", "255"))
        else:
            cases.append(("%s, DOSBox's BIOS" % row.name, row.tail, b"", NO_MICRO_CHANNEL, "1"))
    first_with_mca = len(cases)
    for row in rows:
        if row.portno is None:
            cases.append(("%s, Micro Channel" % row.name, row.tail, USAGE, b"", "255"))
        else:
            cases.append(("%s, Micro Channel" % row.name, row.tail, confirmation(row.portno), b"", "0"))

    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        drive = os.path.join(scratch, "c")
        home = os.path.join(scratch, "home")
        os.mkdir(drive)
        os.mkdir(home)
        for path, name in ((com, "QUIMBEL.COM"), (mcabios, "MCABIOS.COM"), (err2file, "ERR2FILE.COM")):
            shutil.copy(path, os.path.join(drive, name))

        run_bat = [b"@ECHO OFF"]
        for number, (_, tail, _, _, _) in enumerate(cases):
            if number == first_with_mca:
                run_bat.append(b"MCABIOS")
            run_bat.append(b"ERR2FILE%s >O%03d.TXT" % (tail, number))
            run_bat.append(b"CALL LEVEL.BAT %03d" % number)
            run_bat.append(b"REN ERR.TXT E%03d.TXT" % number)
        with open(os.path.join(drive, "RUN.BAT"), "wb") as f:
            f.write(dos_lines(run_bat))
        with open(os.path.join(drive, "LEVEL.BAT"), "wb") as f:
            f.write(dos_lines(LEVEL_BAT.encode("ascii").splitlines()))
        conf = os.path.join(scratch, "dosbox.conf")
        with open(conf, "w") as f:
            f.write(DOSBOX_CONF)

        env = dict(os.environ, HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        started = time.monotonic()
        box = subprocess.run(
            ["timeout", str(TIMEOUT_SECONDS), "dosbox", "-conf", conf,
             "-c", "mount c " + drive, "-c", "c:", "-c", "call RUN.BAT", "-c", "exit"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        print("DOSBox ran %d cases (%d rows twice) in %.1f s" %
              (len(cases), len(rows), time.monotonic() - started))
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

        def contents(name):
            path = os.path.join(drive, name)
            return open(path, "rb").read() if os.path.exists(path) else None

        for number, (name, tail, want_out, want_err, want_level) in enumerate(cases):
            out = contents("O%03d.TXT" % number)
            err = contents("E%03d.TXT" % number)
            if out != want_out:
                failures.append("%s, tail %r: handle 1 %r, want %r" % (name, tail, out, want_out))
            if err != want_err:
                failures.append("%s, tail %r: handle 2 %r, want %r" % (name, tail, err, want_err))
            if levels.get(number) != [want_level]:
                failures.append("%s, tail %r: errorlevel %s, want %s" %
                                (name, tail, levels.get(number), want_level))

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
