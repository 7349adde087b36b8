#!/usr/bin/python3
"""quimbel for NetBSD/i386 on the test kit's kernel, in a QEMU guest.

One boot runs the table of CASES through the guest's own /mnt/INIT (process
1, tests/netbsd/guest_init.cpp) and checks two witnesses: what INIT wrote
to /mnt/RESULTS (each run's status and output) and QEMU's own trace of the
port accesses, which INIT's marker before each run cuts into runs.

Without the kit's option ROM the BIOS reports no Micro Channel, the kernel
attaches no mca0, and every line that would reach the ports is refused
untouched. With it, the board is set: nothing at 94h and 102h (they read
FFh), or two debug consoles there that read chosen values, as in the Linux
guest (tests/qemu/guest_test.py, whose table of boards and witnesses this
shares).
"""
import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, ".."))
sys.path.insert(0, os.path.join(here, "..", "qemu"))
import command_lines  # noqa: E402
import guest_test  # noqa: E402
from messages import NO_MCA0, USAGE, confirmation, securelevel_line, unasked_line  # noqa: E402

# (who, where standard output goes, arguments, outcome with mca0 attached);
# ("securelevel", N) sets kern.securelevel for the runs after it.
CASES = [
    ("root", "file", ["378"], 378),
    ("root", "file", ["278"], 278),
    ("root", "file", [], "usage"),
    # The kit's /dev/drvctl is root's alone (0600; NetBSD's own is 0644,
    # which takes a user on to sysarch's EPERM): the kernel cannot be asked.
    ("user", "file", ["378"], "unasked"),
    ("user", "file", ["3BC"], "usage"),
    ("securelevel", 1),
    ("root", "file", ["378"], "securelevel"),
    ("root", "closed", ["278"], "securelevel"),
    ("root", "file", ["0x278"], "usage"),
    ("user", "file", ["278"], "unasked"),
    ("securelevel", 0),
    # A refusal leaves nothing behind that spoils the next run.
    ("root", "file", ["278"], 278),
    ("root", "closed", ["378"], ("untold", 378)),
    ("root", "gone", ["278"], ("untold", 278)),
    # A program that leaves SIGPIPE alone dies there: the case is real.
    ("root", "gone", ["control"], "sigpipe"),
]
# Every Linux row of the tests' table of command lines, as root.
CASES += [("root", "file", row.fields, row.portno or "usage") for row in command_lines.linux_rows()]

# Without mca0, the machine is checked before anything else.
REFUSED_WITHOUT_MCA0 = {"root": "no mca0", "user": "unasked"}


def without_mca0(case):
    if case[0] == "securelevel" or case[3] in ("usage", "sigpipe"):
        return case
    return case[:3] + (REFUSED_WITHOUT_MCA0[case[0]],)


def runs(cases):
    return [case for case in cases if case[0] != "securelevel"]


def case_line(case):
    if case[0] == "securelevel":
        return "securelevel %d" % case[1]
    who, stdout, args, outcome = case
    program = "/mnt/INIT" if outcome == "sigpipe" else "/mnt/QUIMBEL"
    return " ".join([who, stdout, program] + ["=" + a.encode().hex() for a in args])


def expected_output(outcome):
    if outcome == "usage":
        return 255, USAGE, ""
    if outcome == "no mca0":
        return 1, "", NO_MCA0
    if outcome == "unasked":
        return 1, "", unasked_line("Permission denied", advised=True)
    if outcome == "securelevel":
        return 1, "", securelevel_line(1)
    if outcome == "sigpipe":
        return 1000 + 13, "", ""
    if isinstance(outcome, tuple):
        return 2, "", ""
    return 0, confirmation(outcome), ""


def mtools(image, *args):
    # The image open already: mtools reads the name it is given through a
    # shell. Short names as stored; no user's ~/.mtoolsrc.
    env = dict(os.environ, MTOOLS_NO_VFAT="1", MTOOLSRC="/dev/null")
    with open(image, "r+b") as disk:
        subprocess.run([args[0], "-i", "/dev/fd/%d" % disk.fileno()] + list(args[1:]), env=env,
                       pass_fds=(disk.fileno(),), check=True)


def make_disk(work, init, quimbel, cases):
    """A 4 MB FAT disk without a partition table (the kernel mounts wd0d),
    in a geometry whose cylinders it fills: INIT, QUIMBEL and CASES."""
    image = os.path.join(work, "disk.img")
    with open(image, "wb") as f:
        f.truncate(8064 * 512)
    mtools(image, "mformat", "-T", "8064", "-h", "16", "-s", "63", "::")
    with open(os.path.join(work, "CASES"), "w") as f:
        f.write("".join(case_line(case) + "\n" for case in cases))
    for source, name in ((init, "INIT"), (quimbel, "QUIMBEL"), (os.path.join(work, "CASES"), "CASES")):
        mtools(image, "mcopy", source, "::" + name)
    return image


# What the program may touch: the POS ports, the board's and the slots'.
POS_PORTS = (0x94, 0x96) + tuple(range(0x100, 0x108))
KEPT = re.compile(r"addr 0x(94|96|10[0-7]|e9) ")


def boot(work, kit, board, rom, image, qemu):
    """Boots the kit's kernel; QEMU's status and the trace lines of the POS
    ports and the marker, filtered as QEMU writes them (a boot's whole
    trace is some 80 MB)."""
    kernel = os.path.join(work, "netbsd-mcaps2")
    with gzip.open(os.path.join(kit, "netbsd-mcaps2.gz")) as packed, open(kernel, "wb") as out:
        shutil.copyfileobj(packed, out)
    witness = guest_test.witness_arguments(work, board)
    reader, writer = os.pipe()
    witness[witness.index("-D") + 1] = "/dev/fd/%d" % writer
    command = ["timeout", "120", qemu, "-cpu", "486", "-m", "16", "-nodefaults", "-display", "none",
               "-no-reboot", "-serial", "file:" + os.path.join(work, "console"),
               "-kernel", kernel, "-drive", "file=%s,format=raw,if=ide" % image]
    if rom:
        command += ["-option-rom", os.path.join(kit, "mca.rom")]
    command += witness
    kept = []

    def keep():
        with os.fdopen(reader, errors="replace") as trace:
            kept.extend(line for line in trace if KEPT.search(line))

    thread = threading.Thread(target=keep)
    thread.start()
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, pass_fds=(writer,))
    os.close(writer)
    status = process.wait()
    thread.join()
    with open(os.path.join(work, "trace"), "w") as f:
        f.writelines(kept)
    return status, "".join(kept)


def check(board, rom, cases, report, trace):
    faults = []
    runs_made, end, _, _ = guest_test.guest_report(report)
    levels = re.findall(rb"quimbel-guest-securelevel (\d+) (-?\d+)", report)
    want_levels = [(b"%d" % case[1], b"0") for case in cases if case[0] == "securelevel"]
    if levels != want_levels:
        faults.append("securelevels set %s, want %s" % (levels, want_levels))
    planned = runs(cases)
    if end != len(planned):
        faults.append("INIT's report ends with %r runs, want %d" % (end, len(planned)))
    before, segments, marks = guest_test.traced_accesses(trace, POS_PORTS)
    if marks != list(range(len(planned) + 1)):
        faults.append("markers in the trace: %s, want 0..%d" % (marks, len(planned)))
    # With the ROM, the kernel's own bus scan comes first; without, nothing.
    if before and not rom:
        faults.append("accesses before the first run: %s" % [guest_test.show(a) for a in before])
    if len(segments) > len(planned) and segments[len(planned)]:
        faults.append("accesses after the last run: %s" % [guest_test.show(a) for a in segments[len(planned)]])
    for number, (who, stdout, args, outcome) in enumerate(planned):
        name = "run %d (%s, stdout %s, %.60r)" % (number, who, stdout, args)
        status, out, err = expected_output(outcome)
        got = runs_made.get(number)
        if got is None:
            faults.append("%s: no report from the guest" % name)
        elif got != (status, out.encode(), err.encode()):
            faults.append("%s: status %d, stdout %r, stderr %r; want %d, %r, %r" % ((name,) + got + (status, out, err)))
        want = guest_test.expected_accesses(board, outcome)
        traced = segments[number] if number < len(segments) else None
        if traced != want:
            faults.append("%s: traced %s, want %s" % (name, traced and [guest_test.show(a) for a in traced],
                                                       [guest_test.show(a) for a in want]))
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kit", required=True, help="the NetBSD test kit (netbsd-mcaps2.gz, mca.rom)")
    parser.add_argument("--board", choices=sorted(guest_test.BOARDS), required=True)
    parser.add_argument("--rom", action="store_true", help="the BIOS reports Micro Channel: mca0 attaches")
    parser.add_argument("--init", required=True)
    parser.add_argument("--quimbel", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--qemu", default="qemu-system-i386")
    options = parser.parse_args()
    board = guest_test.BOARDS[options.board]
    cases = CASES if options.rom else [without_mca0(case) for case in CASES]

    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    image = make_disk(options.work, options.init, options.quimbel, cases)
    started = time.monotonic()
    status, trace = boot(options.work, options.kit, board, options.rom, image, options.qemu)
    seconds = time.monotonic() - started
    results = os.path.join(options.work, "RESULTS")
    try:
        mtools(image, "mcopy", "-n", "::RESULTS", results)
        report = guest_test.read(results)
    except subprocess.CalledProcessError:
        report = b""
    faults = [] if status == 0 else ["QEMU status %d" % status]
    try:
        faults += check(board, options.rom, cases, report, trace)
    except AssertionError as error:
        faults.append(str(error))

    print("%s%s: %d runs in one boot, %.1f s, QEMU status %d" % (
        options.board, " with the Micro Channel ROM" if options.rom else "", len(runs(cases)), seconds, status))
    _, segments, _ = guest_test.traced_accesses(trace, POS_PORTS)
    for number, (who, stdout, args, _) in enumerate(runs(cases)):
        segment = segments[number] if number < len(segments) else []
        print("run %3d %-4s %-6s %-16.40r %s" % (number, who, stdout, args,
                                               "; ".join(guest_test.show(a) for a in segment) or "no access"))
    if faults:
        print("console:\n" + guest_test.read(os.path.join(options.work, "console")).decode(errors="replace"))
        print("\n".join("FAIL " + f for f in faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
