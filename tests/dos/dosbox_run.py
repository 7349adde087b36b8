#!/usr/bin/python3
"""QUIMBEL.COM under DOSBox, every DOS row of the command-line table twice
in one DOSBox start: first on DOSBox's own BIOS, which reports no Micro
Channel, then after MCABIOS.COM, resident, answers INT 15h C0h as a PS/2
does. Each run goes through ERR2FILE.COM, so that handle 2 lands in a file
as handle 1 does; the errorlevel is read inside DOS by an IF ERRORLEVEL
ladder, since DOSBox itself always ends with 0.

Usage: dosbox_run.py QUIMBEL.COM MCABIOS.COM ERR2FILE.COM
       dosbox_run.py --image DISKETTE MCABIOS.COM ERR2FILE.COM
With --image, DOSBox mounts the diskette image as drive A, and ERR2FILE.COM
must be one that runs A:\QUIMBEL.COM. The cases, the batch files and the
checks serve the FreeDOS run of the diskette too.
"""
import os
import re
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


def dos_cases(plain_bios="DOSBox's BIOS"):
    """(name of the run, tail, what handle 1 gets, handle 2, errorlevel) for
    every DOS row, first on plain_bios, then with Micro Channel; and the
    number of the first case with it."""
    rows = [row for row in dos_tails.load() if row.where in ("all", "dos")]
    cases = []
    for row in rows:
        if row.portno is None:
            cases.append(("%s, %s" % (row.name, plain_bios), row.tail, USAGE, b"", "255"))
        else:
            cases.append(("%s, %s" % (row.name, plain_bios), row.tail, b"", NO_MICRO_CHANNEL, "1"))
    first_with_mca = len(cases)
    for row in rows:
        if row.portno is None:
            cases.append(("%s, Micro Channel" % row.name, row.tail, USAGE, b"", "255"))
        else:
            cases.append(("%s, Micro Channel" % row.name, row.tail, confirmation(row.portno), b"", "0"))
    return cases, first_with_mca


def run_bat(cases, first_with_mca, mark=None):
    """RUN.BAT's lines: each case through ERR2FILE, then LEVEL.BAT. mark, such
    as b"MARK %03d", is put before each case with its number."""
    lines = [b"@ECHO OFF"]
    for number, (_, tail, _, _, _) in enumerate(cases):
        if number == first_with_mca:
            lines.append(b"MCABIOS")
        if mark is not None:
            lines.append(mark % number)
        lines.append(b"ERR2FILE%s >O%03d.TXT" % (tail, number))
        lines.append(b"CALL LEVEL.BAT %03d" % number)
        lines.append(b"REN ERR.TXT E%03d.TXT" % number)
    return lines


def check_results(cases, contents):
    """What went wrong, from the files the runs left: contents(name) gives a
    file's bytes, or None where there is none."""
    failures = []
    levels = {}
    for line in (contents("LEVELS.TXT") or b"").decode("ascii").splitlines():
        number, level = line.split()
        levels.setdefault(int(number), []).append(level)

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
    return failures


def main():
    image = None
    if sys.argv[1] == "--image":
        image, mcabios, err2file = sys.argv[2:5]
        where = "the diskette image as A:"
    else:
        com, mcabios, err2file = sys.argv[1:4]
        where = "a directory as C:"
    cases, first_with_mca = dos_cases()

    # DOSBox's mount and imgmount split their line at blanks: the scratch
    # directory goes where the path holds none, nor anything else odd.
    base = tempfile.gettempdir()
    if not re.fullmatch(r"[A-Za-z0-9/._+-]+", base):
        base = "/tmp"
    with tempfile.TemporaryDirectory(dir=base) as scratch:
        drive = os.path.join(scratch, "c")
        home = os.path.join(scratch, "home")
        os.mkdir(drive)
        os.mkdir(home)
        programs = [(mcabios, "MCABIOS.COM"), (err2file, "ERR2FILE.COM")]
        mount = ["-c", "mount c " + drive]
        if image is None:
            programs.append((com, "QUIMBEL.COM"))
        else:
            # A copy: DOSBox writes to a mounted image.
            floppy = os.path.join(scratch, "a.img")
            shutil.copy(image, floppy)
            mount += ["-c", "imgmount a %s -t floppy" % floppy]
        for path, name in programs:
            shutil.copy(path, os.path.join(drive, name))

        with open(os.path.join(drive, "RUN.BAT"), "wb") as f:
            f.write(dos_lines(run_bat(cases, first_with_mca)))
        with open(os.path.join(drive, "LEVEL.BAT"), "wb") as f:
            f.write(dos_lines(LEVEL_BAT.encode("ascii").splitlines()))
        conf = os.path.join(scratch, "dosbox.conf")
        with open(conf, "w") as f:
            f.write(DOSBOX_CONF)

        env = dict(os.environ, HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        started = time.monotonic()
        box = subprocess.run(
            ["timeout", str(TIMEOUT_SECONDS), "dosbox", "-conf", conf] + mount +
            ["-c", "c:", "-c", "call RUN.BAT", "-c", "exit"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        print("DOSBox ran %d cases (%d rows twice) from %s in %.1f s" %
              (len(cases), first_with_mca, where, time.monotonic() - started))
        if box.returncode != 0:
            print(box.stdout.decode(errors="replace"))
            print("dosbox ended with %d" % box.returncode)
            return 1

        def contents(name):
            path = os.path.join(drive, name)
            return open(path, "rb").read() if os.path.exists(path) else None

        failures = check_results(cases, contents)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
