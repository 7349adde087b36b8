#!/usr/bin/python3
"""The shipped quimbel, built statically, on a real Linux kernel in a QEMU guest.

One boot runs every case of PHASES through the guest's own /init and checks
two witnesses: the guest's report on the serial console (output bytes and
exit status of each run) and QEMU's own trace of each I/O port access. The
/init writes the run number to port E9h before each run, so the trace tells
which run made which access.

The program touches the ports only where the kernel shows a Micro Channel
bus (/proc/mca/pos or /sys/devices/mca0). No QEMU machine has that bus, and
no kernel since 3.5 has the support, so the guest first runs as it is,
showing neither, where every accepted line must be refused untouched; then
its /init plants on the initramfs (with the real proc and sys never mounted
over it) the empty /proc/mca of a 2.2 kernel on a PC, still refused
untouched; then the evidence, each kind on its own and then both, and the
board is set.

Last, the boot as the package sets it up: with /proc/mca/pos planted, the
package's own boot script (/etc/init.d/quimbel, through a static busybox as
/bin/sh) is started with /etc/default/quimbel as shipped, which must touch
nothing, and then with PORT=378, which must set the board; then the kernel's
parallel port driver is loaded (parport, then parport_pc, from the kernel's
own package, where it has them: the i386 one), and its probe of the
parallel port addresses must come after the six accesses and in its run
alone.
"""
import argparse
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import command_lines  # noqa: E402
from messages import NO_MICRO_CHANNEL_BUS, USAGE, confirmation, refusal_line  # noqa: E402

# EPERM: the root advice for the user alone; root without CAP_SYS_RAWIO
# gains nothing from it.
REFUSAL = {"user": refusal_line("Operation not permitted", advised=True),
           "norawio": refusal_line("Operation not permitted")}


# What sits at 94h and 102h, what they read, and the bytes a run must write
# there for 378 and for 278, worked out by hand from the register layout.
BOARDS = {
    # Nothing there: QEMU's unassigned port space reads FFh.
    "unassigned": dict(device="io", reads=(0xFF, 0xFF),
                       writes={378: (0x7F, 0x3F, 0xFF), 278: (0x7F, 0x5F, 0xFF)}),
    # 94h already in setup mode; 102h compatible mode, bits 4-0 = 00011b.
    "5a-c3": dict(device="isa-debugcon", reads=(0x5A, 0xC3),
                  writes={378: (0x5A, 0x23, 0xDA), 278: (0x5A, 0x43, 0xDA)}),
    # 94h out of setup mode; 102h select field clear, bits 4-0 = 11100b.
    "a5-1c": dict(device="isa-debugcon", reads=(0xA5, 0x1C),
                  writes={378: (0x25, 0x3C, 0xA5), 278: (0x25, 0x5C, 0xA5)}),
}

# (who runs it, where its standard output goes, arguments, what must
# happen), with the bus shown. Who: root; user, uid and gid 65534 with no
# capabilities; norawio, root without CAP_SYS_RAWIO, as the host tests run
# the hardware build.
# Standard output: file, which the guest reports; closed; full, /dev/full;
# gone, a pipe whose reader has gone, with SIGPIPE left at its default.
# ("untold", N): the board set for N, the confirmation lost, status 2.
# "sigpipe": /init itself instead of quimbel, a program that leaves SIGPIPE
# alone, killed by it there: the gone case is real.
WITH_BUS = [
    ("root", "file", ["378"], 378),
    ("root", "file", ["278"], 278),
    ("root", "file", [" +0378h"], 378),
    ("root", "file", [], "usage"),
    ("root", "file", ["278", "378"], "usage"),
    ("root", "file", [""], "usage"),
    ("root", "file", ["0x278"], "usage"),
    ("root", "file", ["956"], "usage"),
    ("root", "file", ["-378"], "usage"),
    ("user", "file", ["378"], "refused"),
    ("user", "file", ["278"], "refused"),
    ("norawio", "file", ["378"], "refused"),
    ("norawio", "file", ["278"], "refused"),
    # The command line is judged before the ports are asked for.
    ("user", "file", ["3BC"], "usage"),
    ("user", "file", [], "usage"),
    # A refusal leaves nothing behind that spoils the next run.
    ("root", "file", ["278"], 278),
    ("root", "closed", ["378"], ("untold", 378)),
    ("root", "full", ["278"], ("untold", 278)),
    ("root", "gone", ["378"], ("untold", 378)),
    ("root", "gone", ["control"], "sigpipe"),
]
# Then every Linux row of the tests' table of command lines, as root: the
# outcomes the host tests see, here with the board's own trace as witness.
WITH_BUS += [("root", "file", row.fields, row.portno or "usage") for row in command_lines.linux_rows()]

# Without the bus shown, each case that would reach the ports is refused
# before it asks, whoever runs it and wherever its output goes.
NO_BUS = [(who, stdout, args, "no bus") for who, stdout, args, outcome in WITH_BUS
          if outcome not in ("usage", "sigpipe")]
# Each kind of evidence alone is enough.
ONE_KIND = [("root", "file", ["378"], 378), ("root", "file", ["278"], 278),
            ("user", "file", ["378"], "refused"), ("norawio", "file", ["278"], "refused")]
# An empty /proc/mca is no bus: refused untouched.
LOOKALIKE = [(who, stdout, args, "no bus") for who, stdout, args, _ in ONE_KIND]
# (what /init plants first, the cases run then), in boot order.
PHASES = [("none", NO_BUS), ("procdir", LOOKALIKE), ("proc", ONE_KIND), ("sys", ONE_KIND),
          ("both", WITH_BUS)]


def boot_phase(shipped, modules):
    """The boot's cases: ("settings", BYTES) writes /etc/default/quimbel;
    ("boot", N) is the boot script started, setting N or nothing (None);
    ("insmod", NAME) loads a module of the driver."""
    start = ("root", "file", ["start"])
    cases = [("settings", shipped), start + (("boot", None),),
             ("settings", shipped.replace(b"\nPORT=\n", b"\nPORT=378\n")), start + (("boot", 378),)]
    for path in modules:
        cases.append(("root", "file", ["insmod", path], ("insmod", os.path.basename(path)[:-3])))
    return cases


def runs_of(phases):
    return [case for _, cases in phases for case in cases if case[0] != "settings"]


CASES = runs_of(PHASES)

BOARD_PORTS = (0x94, 0x102)
MARKER_PORT = 0xE9
# What parport_pc probes: the three ISA addresses and their ECP registers.
PARALLEL_PORTS = [base + offset for base in (0x378, 0x278, 0x3BC) for offset in (0, 1, 2, 0x400, 0x402)]

TRACE_LINE = re.compile(r"memory_region_ops_(read|write) cpu \d+ mr 0x[0-9a-f]+ "
                        r"addr 0x([0-9a-f]+) value 0x([0-9a-f]+) size (\d+) name '([^']*)'")


def case_line(who, stdout=None, args=None, outcome=None):
    if who == "settings":
        return "settings =" + stdout.hex()
    program = {"sigpipe": "/init", "boot": "/etc/init.d/quimbel", "insmod": "/bin/busybox"}.get(
        outcome[0] if isinstance(outcome, tuple) else outcome, "/quimbel")
    return " ".join([who, stdout, program] + ["=" + a.encode().hex() for a in args])


def make_initrd(work, init, quimbel, package, boot_quimbel, busybox, modules):
    """The initramfs: /init, /quimbel and /cases, and the package's boot
    script and settings, its program (or, where that needs a library, the
    static build) in /sbin, busybox as /bin/sh and the driver's modules,
    and no /usr: the boot script runs before a /usr of its own is mounted."""
    root = os.path.join(work, "root")
    os.makedirs(os.path.join(root, "dev"))
    shutil.copy(init, os.path.join(root, "init"))
    shutil.copy(quimbel, os.path.join(root, "quimbel"))
    for path in ("etc/init.d/quimbel", "etc/default/quimbel"):
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        shutil.copy2(os.path.join(package, path), os.path.join(root, path))
    os.makedirs(os.path.join(root, "sbin"))
    shutil.copy(boot_quimbel, os.path.join(root, "sbin/quimbel"))
    os.makedirs(os.path.join(root, "bin"))
    shutil.copy(busybox, os.path.join(root, "bin/busybox"))
    os.symlink("busybox", os.path.join(root, "bin/sh"))
    for module in modules:
        os.makedirs(os.path.dirname(root + module), exist_ok=True)
        shutil.copy(os.path.join(os.path.dirname(os.path.dirname(busybox)), module[1:]), root + module)
    with open(os.path.join(root, "cases"), "w") as f:
        for evidence, cases in PHASES:
            f.write("evidence %s\n" % evidence + "".join(case_line(*case) + "\n" for case in cases))
    names = sorted(os.path.relpath(os.path.join(top, name), root)
                   for top, dirs, files in os.walk(root) for name in dirs + files)
    initrd = os.path.join(work, "initrd")
    with open(initrd, "wb") as out:
        subprocess.run(["cpio", "-o", "-H", "newc", "-R", "0:0", "--quiet"], cwd=root,
                       input="".join(name + "\n" for name in names).encode(), stdout=out, check=True)
    return initrd


def witness_arguments(work, board):
    """QEMU's arguments for the marker port, the trace of every access and the
    board at 94h and 102h, each written into work."""
    arguments = ["-chardev", "file,id=marks,path=" + os.path.join(work, "marks"),
                 "-device", "isa-debugcon,iobase=0x%x,chardev=marks" % MARKER_PORT,
                 "-trace", "memory_region_ops_*", "-D", os.path.join(work, "trace")]
    if board["device"] == "isa-debugcon":
        for port, reads in zip(BOARD_PORTS, board["reads"]):
            arguments += ["-chardev", "file,id=p%x,path=%s" % (port, os.path.join(work, "written-%x" % port)),
                          "-device", "isa-debugcon,iobase=0x%x,chardev=p%x,readback=0x%x" % (port, port, reads)]
    return arguments


def written_faults(work, board, wants):
    """A debug console keeps every byte written to it: those of each run's
    expected accesses, in order, and nothing else."""
    if board["device"] != "isa-debugcon":
        return []
    faults = []
    for port in BOARD_PORTS:
        want = bytes(value for want in wants for kind, addr, value, _, _ in want
                     if kind == "write" and addr == port)
        written = read(os.path.join(work, "written-%x" % port))
        if written != want:
            faults.append("bytes written to %xh: %s, want %s" % (port, written.hex(), want.hex()))
    return faults


def boot(work, board, kernel, initrd, qemu):
    command = ["timeout", "120", qemu, "-M", "pc", "-accel", "tcg", "-m", "256",
               "-nodefaults", "-display", "none", "-no-reboot",
               "-serial", "file:" + os.path.join(work, "console"),
               "-kernel", kernel, "-initrd", initrd,
               # The kernel's crypto self-tests and ISA PnP scan (i386) take
               # seconds under emulation; a kernel without ISA PnP hands the
               # word to /init, which takes no arguments.
               "-append", "console=ttyS0 panic=-1 quiet cryptomgr.notests noisapnp"]
    command += witness_arguments(work, board)
    with open(os.devnull) as nothing:
        return subprocess.run(command, stdin=nothing).returncode


def guest_report(console):
    """run number -> (status, stdout, stderr), the number of runs the guest says
    it made, its kernel's machine and release, and the evidence and settings
    it planted."""
    runs, end, kernel, planted = {}, None, None, []
    for line in console.decode(errors="replace").splitlines():
        line = line.strip("\r")
        words = line.split(" ")
        if words[0] == "quimbel-guest-error":
            raise AssertionError("guest: " + line)
        if words[0] == "quimbel-guest-start" and len(words) == 3:
            kernel = (words[1], words[2])
        if words[0] == "quimbel-guest-evidence" and len(words) == 2:
            planted.append(words[1])
        if words[0] == "quimbel-guest-settings" and len(words) == 2:
            planted.append(b"" if words[1] == "-" else bytes.fromhex(words[1]))
        if words[0] == "quimbel-guest-end":
            end = int(words[1])
        if words[0] == "quimbel-run" and len(words) == 8:
            field = lambda text: b"" if text == "-" else bytes.fromhex(text)
            runs[int(words[1])] = (int(words[3]), field(words[5]), field(words[7]))
    return runs, end, kernel, planted


def traced_accesses(trace, ports=BOARD_PORTS):
    """(accesses to ports before the first marker, [accesses after marker 0,
    1, ...], marker values)."""
    before, segments, marks = [], [], []
    for line in trace.splitlines():
        m = TRACE_LINE.search(line)
        if not m:
            continue
        kind, addr, value, size, name = m[1], int(m[2], 16), int(m[3], 16), int(m[4]), m[5]
        value &= (1 << (8 * size)) - 1
        if addr == MARKER_PORT and kind == "write" and name == "isa-debugcon":
            marks.append(value)
            segments.append([])
        elif any(addr <= port < addr + size for port in ports):
            (segments[-1] if segments else before).append((kind, addr, value, size, name))
    return before, segments, marks


def portno_set(outcome):
    """The address a run must set the board to, or None."""
    if isinstance(outcome, tuple):
        return outcome[1] if outcome[0] in ("untold", "boot") else None
    return outcome if outcome in (278, 378) else None


def expected_accesses(board, outcome):
    portno = portno_set(outcome)
    if portno is None:
        return []
    r94, r102 = board["reads"]
    w1, w2, w3 = board["writes"][portno]
    dev = board["device"]
    return [("read", 0x94, r94, 1, dev), ("write", 0x94, w1, 1, dev),
            ("read", 0x102, r102, 1, dev), ("write", 0x102, w2, 1, dev),
            ("read", 0x94, r94, 1, dev), ("write", 0x94, w3, 1, dev)]


def expected_output(who, outcome):
    if outcome == "usage":
        return 255, USAGE, ""
    if outcome == "no bus":
        return 1, "", NO_MICRO_CHANNEL_BUS
    if outcome == "refused":
        return 1, "", REFUSAL[who]
    if outcome == "sigpipe":
        return 1000 + signal.SIGPIPE, "", ""
    if isinstance(outcome, tuple) and outcome[0] == "boot":
        # The script writes what quimbel writes, and ends with status 0.
        return 0, confirmation(outcome[1]) if outcome[1] else "", ""
    if isinstance(outcome, tuple) and outcome[0] == "insmod":
        return 0, "", ""
    if isinstance(outcome, tuple):
        return 2, "", ""
    return 0, confirmation(outcome), ""


def show(access):
    kind, addr, value, size, name = access
    return "%s %xh %02Xh size %d %s" % (kind, addr, value, size, name)


def check(work, board, machine, kernel, runs, end, planted, before, segments, marks, parallel):
    faults = []
    want_planted = [step for evidence, cases in PHASES
                    for step in [evidence] + [case[1] for case in cases if case[0] == "settings"]]
    if planted != want_planted:
        faults.append("guest planted %s, want %s" % (planted, want_planted))
    if kernel is None or kernel[0] != machine:
        faults.append("guest kernel %s, want one for %s" % (kernel and " ".join(kernel), machine))
    if end != len(CASES):
        faults.append("guest report ends with %r runs, want %d" % (end, len(CASES)))
    if marks != list(range(len(CASES) + 1)):
        faults.append("markers in the trace: %s, want 0..%d" % (marks, len(CASES)))
    if before:
        faults.append("accesses before the first run: %s" % [show(a) for a in before])
    if len(segments) > len(CASES) and segments[len(CASES)]:
        faults.append("accesses after the last run: %s" % [show(a) for a in segments[len(CASES)]])

    wants = []
    for number, (who, stdout, args, outcome) in enumerate(CASES):
        name = "run %d (%s, stdout %s, %.60r)" % (number, who, stdout, args)
        status, out, err = expected_output(who, outcome)
        got = runs.get(number)
        if got is None:
            faults.append("%s: no report from the guest" % name)
        else:
            if got[0] != status:
                faults.append("%s: status %d, want %d" % (name, got[0], status))
            if got[1] != out.encode():
                faults.append("%s: stdout %r, want %r" % (name, got[1], out))
            if got[2] != err.encode():
                faults.append("%s: stderr %r, want %r" % (name, got[2], err))
        want = expected_accesses(board, outcome)
        traced = segments[number] if number < len(segments) else None
        if traced != want:
            faults.append("%s: traced %s, want %s" % (name, traced and [show(a) for a in traced],
                                                       [show(a) for a in want]))
        wants.append(want)
        # Once /init runs, the parallel port is touched by its driver's probe
        # alone, which covers the address the board was set to. (Before,
        # the BIOS looks for printer ports at its POST, as a PS/2's does.)
        probed = parallel[1][number] if number < len(parallel[1]) else []
        if outcome == ("insmod", "parport_pc"):
            if not any(addr == 0x378 for _, addr, _, _, _ in probed):
                faults.append("%s: no probe of 378h traced: %s" % (name, [show(a) for a in probed]))
        elif probed:
            faults.append("%s: parallel port accesses %s" % (name, [show(a) for a in probed]))
    return faults + written_faults(work, board, wants)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--board", choices=sorted(BOARDS), required=True)
    parser.add_argument("--init", required=True)
    parser.add_argument("--quimbel", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--kernel", required=True, help="the guest's vmlinuz (tests/qemu/fetch-kernel.sh)")
    parser.add_argument("--qemu", default="qemu-system-x86_64")
    parser.add_argument("--machine", default="x86_64", help="what the guest kernel's uname must say")
    parser.add_argument("--deb-dir", required=True, help="where the deb_build test wrote the package")
    parser.add_argument("--package-program", action="store_true",
                        help="the package's /sbin/quimbel needs no library: the guest runs it")
    options = parser.parse_args()
    board = BOARDS[options.board]

    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    kernel_path = options.kernel
    # Beside the kernel, as tests/qemu/fetch-kernel.sh leaves them: busybox
    # and the parallel port driver, where the kernel has one.
    fetched = os.path.dirname(os.path.dirname(kernel_path))
    busybox = os.path.join(fetched, "bin/busybox")
    release = os.path.basename(kernel_path)[len("vmlinuz-"):]
    modules = ["/lib/modules/%s/kernel/drivers/parport/%s.ko" % (release, name) for name in ("parport", "parport_pc")]
    modules = [path for path in modules if os.path.exists(fetched + path)]
    if options.machine == "i686" and len(modules) != 2:
        print("FAIL no parport and parport_pc beside the i386 kernel (tests/qemu/fetch-kernel.sh i386 DIR)")
        return 1
    debs = glob.glob(os.path.join(options.deb_dir, "quimbel_*.deb"))
    if len(debs) != 1:
        print("FAIL want one package in %s, found %s" % (options.deb_dir, debs))
        return 1
    package = os.path.join(options.work, "package")
    subprocess.run(["dpkg-deb", "-x", debs[0], package], check=True)
    with open(os.path.join(package, "etc/default/quimbel"), "rb") as f:
        PHASES.append(("proc", boot_phase(f.read(), modules)))
    CASES[:] = runs_of(PHASES)
    boot_quimbel = os.path.join(package, "sbin/quimbel") if options.package_program else options.quimbel
    initrd = make_initrd(options.work, options.init, options.quimbel, package, boot_quimbel, busybox, modules)
    started = time.monotonic()
    status = boot(options.work, board, kernel_path, initrd, options.qemu)
    seconds = time.monotonic() - started

    runs, end, kernel, planted = guest_report(read(os.path.join(options.work, "console")))
    trace = read(os.path.join(options.work, "trace")).decode(errors="replace")
    before, segments, marks = traced_accesses(trace)
    parallel = traced_accesses(trace, PARALLEL_PORTS)
    faults = check(options.work, board, options.machine, kernel, runs, end, planted, before, segments, marks,
                   parallel)

    print("%s: %s (%s), %d runs in one boot, %.1f s, QEMU status %d" %
          (options.board, os.path.basename(kernel_path), kernel and " ".join(kernel),
           len(CASES), seconds, status))
    evidence = [name for name, cases in PHASES for case in cases if case[0] != "settings"]
    for number, segment in enumerate(segments[:len(CASES)]):
        who, stdout, args, _ = CASES[number]
        probed = parallel[1][number] if number < len(parallel[1]) else []
        print("run %3d %-4s %-8s %-6s %-16.40r %s%s" % (number, evidence[number], who, stdout, args,
                                                    "; ".join(show(a) for a in segment) or "no access",
                                                    ", %d at the parallel port" % len(probed) if probed else ""))
    if faults:
        print("console:\n" + read(os.path.join(options.work, "console")).decode(errors="replace"))
        print("\n".join("FAIL " + f for f in faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
