#!/usr/bin/python3
"""The Linux program as a PS/2 user gets it off the diskette (mcopy of
LINUX/QUIMBEL), on qemu-user's 486: every Linux row of the command-line
table, inside a setpriv that takes away CAP_SYS_RAWIO, as the tarball's
program runs there. Rejected rows give the usage text and 255; accepted ones
the refusal and 1, since this kernel shows no Micro Channel bus (or, where
it shows one, qemu-user's answer to ioperm).

Usage: linux_program.py IMAGE
"""
import os
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import command_lines  # noqa: E402
from messages import USAGE, NO_MICRO_CHANNEL_BUS, refusal_line  # noqa: E402

image = sys.argv[1]
if os.path.exists("/proc/mca/pos") or os.path.exists("/sys/devices/mca0"):
    refusal = refusal_line("Function not implemented")
else:
    refusal = NO_MICRO_CHANNEL_BUS
sandbox = ["setpriv", "--inh-caps=-sys_rawio"]
if os.geteuid() == 0:
    sandbox.append("--bounding-set=-sys_rawio")
sandbox += ["--", "qemu-i386", "-cpu", "486"]

failures = []
with tempfile.TemporaryDirectory() as work:
    program = os.path.join(work, "quimbel")
    # The image open already: mtools reads the name it is given through a shell.
    with open(image, "rb") as disk:
        subprocess.run(["mcopy", "-n", "-i", "/dev/fd/%d" % disk.fileno(), "::/LINUX/QUIMBEL", program],
                       env=dict(os.environ, MTOOLSRC="/dev/null"), pass_fds=(disk.fileno(),), check=True)
    os.chmod(program, stat.S_IRWXU)
    rows = command_lines.linux_rows()
    for row in rows:
        run = subprocess.run(sandbox + [program] + row.fields, capture_output=True)
        want = (255, USAGE, "") if row.portno is None else (1, "", refusal)
        got = (run.returncode, run.stdout.decode(errors="replace"), run.stderr.decode(errors="replace"))
        if got != want:
            failures.append("%s: status %d, stdout %r, stderr %r; want %d, %r, %r" %
                            ((row.name,) + got + want))
    print("%d rows on qemu-i386 -cpu 486, %d accepted" %
          (len(rows), sum(1 for row in rows if row.portno is not None)))

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
