#!/usr/bin/python3
"""The diskette under a real DOS: a FreeDOS boot diskette in QEMU's drive A,
a copy of the release diskette in drive B. Its AUTOEXEC.BAT runs every DOS
row of the command-line table as B:\\QUIMBEL.COM through FreeDOS's own
shell, on the PC's BIOS and then after MCABIOS.COM, and leaves handle 1,
handle 2 and the errorlevel of each run in files on A:, read back with
mtools after the run and held to what DOSBox must give. QEMU's trace is the
witness for the ports: a debug console answers at 94h and 102h, a marker
written to E9h before each run tells the runs apart, and only the accepted
rows after MCABIOS.COM may touch 94h and 102h, with the six accesses and
their bytes.

Usage: freedos_run.py --freedos IMAGE[.gz] --diskette IMAGE --mcabios MCABIOS.COM
       --err2file ERR2FILE.COM (one that runs B:\\QUIMBEL.COM) --mark MARK.COM
       --quit QUIT.COM --work DIR
An empty --freedos, with QUIMBEL_FREEDOS_DISKETTE unset, skips the test.
"""
import argparse
import gzip
import os
import shutil
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "dos"))
sys.path.insert(0, os.path.join(here, "..", "qemu"))
import dos_tails  # noqa: E402
from dosbox_run import LEVEL_BAT, check_results, dos_cases, dos_lines, run_bat  # noqa: E402
from guest_test import BOARDS, expected_accesses, read, show, traced_accesses, witness_arguments, written_faults  # noqa: E402

SKIPPED = 77
TIMEOUT_SECONDS = 240
# 94h reads 5Ah (already in setup mode), 102h reads C3h.
BOARD = "5a-c3"
RESULTS = "R"          # the folder on A: that the runs write into
# FreeCOM hands a program tails of up to 124 characters and runs nothing
# for a longer one, where DOS itself holds 126: rows beyond are left to
# DOSBox and the CPU emulator, and named in the output.
FREECOM_TAIL_ROOM = 124

AUTOEXEC = [
    b"@ECHO OFF",
    b"CD \\" + RESULTS.encode(),
    b"CALL RUN.BAT",
    b"A:\\QUIT",
]


def mtools_env():
    # Short names as they are stored; no user's ~/.mtoolsrc.
    return dict(os.environ, MTOOLS_NO_VFAT="1", MTOOLSRC="/dev/null")


def mtools(command, image, *args):
    # The image open already: mtools reads the name it is given through a
    # shell.
    with open(image, "r+b") as disk:
        subprocess.run([command, "-i", "/dev/fd/%d" % disk.fileno()] + list(args), env=mtools_env(),
                       pass_fds=(disk.fileno(),), check=True)


def boot(work, qemu):
    board = BOARDS[BOARD]
    command = ["timeout", str(TIMEOUT_SECONDS), qemu, "-M", "pc", "-accel", "tcg", "-m", "16",
               "-nodefaults", "-display", "none", "-no-reboot",
               "-drive", "if=floppy,index=0,format=raw,file=" + os.path.join(work, "a.img"),
               "-drive", "if=floppy,index=1,format=raw,readonly=on,file=" + os.path.join(work, "b.img"),
               "-boot", "a",
               "-device", "isa-debug-exit,iobase=0xf4,iosize=1"]
    command += witness_arguments(work, board)
    return subprocess.run(command, stdin=subprocess.DEVNULL).returncode


def main():
    parser = argparse.ArgumentParser()
    for name in ("freedos", "diskette", "mcabios", "err2file", "mark", "quit", "work"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--qemu", default="qemu-system-i386")
    options = parser.parse_args()

    freedos = options.freedos or os.environ.get("QUIMBEL_FREEDOS_DISKETTE", "")
    if not freedos:
        print("quimbel: skipped: no FreeDOS boot diskette (QUIMBEL_FREEDOS_DISKETTE names one, "
              ".img or .img.gz; scripts/check sets it to ../shared/freedos/fd-boot-1440.img.gz)")
        return SKIPPED
    if not os.path.exists(freedos):
        print("QUIMBEL_FREEDOS_DISKETTE names %s, which is not there" % freedos)
        return 1

    work = options.work
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    a = os.path.join(work, "a.img")
    opener = gzip.open if freedos.endswith(".gz") else open
    with opener(freedos, "rb") as f, open(a, "wb") as out:
        shutil.copyfileobj(f, out)
    shutil.copy(options.diskette, os.path.join(work, "b.img"))

    all_cases, all_first_with_mca = dos_cases("the PC's BIOS")
    fits = lambda tail: len(tail) <= FREECOM_TAIL_ROOM
    cases = [case for case in all_cases if fits(case[1])]
    first_with_mca = sum(1 for case in all_cases[:all_first_with_mca] if fits(case[1]))
    all_rows = [row for row in dos_tails.load() if row.where in ("all", "dos")]
    rows = [row for row in all_rows if fits(row.tail)]
    if len(all_cases) != 2 * len(all_rows) or [case[1] for case in cases[:first_with_mca]] != \
            [row.tail for row in rows]:
        raise AssertionError("the cases are not the rows twice")
    for row in all_rows:
        if not fits(row.tail):
            print("%s: a tail of %d characters, more than FreeCOM hands over: not run here" %
                  (row.name, len(row.tail)))
    files = {
        "AUTOEXEC.BAT": dos_lines(AUTOEXEC),
        "RUN.BAT": dos_lines(run_bat(cases, first_with_mca, mark=b"MARK %d") + [b"MARK %d" % len(cases)]),
        "LEVEL.BAT": dos_lines(LEVEL_BAT.encode("ascii").splitlines()),
    }
    for name, contents in files.items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(contents)
    mtools("mmd", a, "::/" + RESULTS)
    mtools("mcopy", a, "-o", os.path.join(work, "AUTOEXEC.BAT"), "::/AUTOEXEC.BAT")
    mtools("mcopy", a, options.quit, "::/QUIT.COM")
    for path, name in ((os.path.join(work, "RUN.BAT"), "RUN.BAT"),
                       (os.path.join(work, "LEVEL.BAT"), "LEVEL.BAT"),
                       (options.mcabios, "MCABIOS.COM"), (options.err2file, "ERR2FILE.COM"),
                       (options.mark, "MARK.COM")):
        mtools("mcopy", a, path, "::/%s/%s" % (RESULTS, name))

    started = time.monotonic()
    status = boot(work, options.qemu)
    seconds = time.monotonic() - started

    # What the runs left on A:, read back by mtools.
    results = os.path.join(work, "results")
    os.makedirs(results)
    mtools("mcopy", a, "-n", "-s", "::/%s/*" % RESULTS, results)
    found = {name.upper(): name for name in os.listdir(results)}

    def contents(name):
        path = found.get(name)
        return read(os.path.join(results, path)) if path else None

    failures = []
    # isa-debug-exit ends QEMU with 2 * byte + 1.
    if status != 1:
        failures.append("QEMU ended with %d, not through QUIT.COM's write to F4h" % status)
    failures += check_results(cases, contents)

    board = BOARDS[BOARD]
    before, segments, marks = traced_accesses(read(os.path.join(work, "trace")).decode(errors="replace"))
    if marks != list(range(len(cases) + 1)):
        failures.append("markers in the trace: %s, want 0..%d" % (marks, len(cases)))
    if before:
        failures.append("accesses before the first run: %s" % [show(x) for x in before])
    if len(segments) > len(cases) and segments[len(cases)]:
        failures.append("accesses after the last run: %s" % [show(x) for x in segments[len(cases)]])
    wants = []
    accepted = 0
    for number, case in enumerate(cases):
        row = rows[number % len(rows)]
        portno = row.portno if number >= first_with_mca else None
        want = expected_accesses(board, portno or "usage")
        accepted += bool(want)
        traced = segments[number] if number < len(segments) else None
        if traced != want:
            failures.append("%s, tail %r: traced %s, want %s" %
                            (case[0], case[1], traced and [show(x) for x in traced], [show(x) for x in want]))
        wants.append(want)
    failures += written_faults(work, board, wants)
    if read(os.path.join(work, "b.img")) != read(options.diskette):
        failures.append("the release diskette in drive B was changed")

    print("FreeDOS (%s) ran %d cases (%d rows twice) from B: in %.1f s; "
          "%d runs traced with the six accesses, QEMU status %d" %
          (os.path.basename(freedos), len(cases), len(rows), seconds, accepted, status))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
