#!/usr/bin/python3
"""The package's boot script, /etc/init.d/quimbel, run by dash, busybox's sh
and bash against the package's own files, over a table of settings.

Each run has a private mount namespace of its own, in which
/etc/default/quimbel is the case's setting (or gone) and /usr/sbin/quimbel
the package's hardware build, its emulated build (whose confirmation and
log show the argument it was given and every access) or nothing; the
script and all it runs are under setpriv without CAP_SYS_RAWIO, so no port
is reached on this machine whatever the script does. Without the kernel's
Micro Channel evidence the hardware build refuses, and with /proc/mca/pos
planted it is refused the ports: the refusal must show in the script's
output. Every run must end with status 0, but for the usage line (3).

Usage: boot_script.py DEB WORKDIR
"""
import errno
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import messages  # noqa: E402

SHELLS = [["/usr/bin/dash"], ["/usr/bin/busybox", "sh"], ["/bin/bash"]]
NO_RAWIO = ["/usr/bin/setpriv", "--bounding-set=-sys_rawio", "--inh-caps=-sys_rawio", "--"]
SETTINGS = "/etc/default/quimbel"
USAGE = "Usage: /etc/init.d/quimbel {start|stop|restart|force-reload}\n"


def malformed(line):
    return ('quimbel: %s holds "%s", where PORT= must be 278, 378 or empty; no port was touched\n'
            % (SETTINGS, line))


# ioperm without CAP_SYS_RAWIO: EPERM, or ENOSYS from a kernel built
# without it (the process tests tell which this kernel gives).
REFUSED = [messages.refusal_line(os.strerror(code)) for code in (errno.EPERM, errno.ENOSYS)]
SHIPPED = object()
GONE = None
# (what the case is, the settings file, the program, /proc/mca/pos planted,
#  the script's argument, what it must write: a text, texts it may be, or
#  ("runs", ARG) for what the program writes when run with ARG; the status)
CASES = [
    ("as shipped", SHIPPED, "emulated", False, "start", "", 0),
    ("as shipped, the hardware build", SHIPPED, "hardware", False, "start", "", 0),
    ("settings gone", GONE, "emulated", False, "start", "", 0),
    ("378", "PORT=378\n", "emulated", False, "start", ("runs", "378"), 0),
    ("278", "PORT=278\n", "emulated", False, "start", ("runs", "278"), 0),
    ("378 quoted, after comments and blank lines", "# set at boot\n\n  \nPORT=\"378\"\n", "emulated", False,
     "start", ("runs", "378"), 0),
    ("278 quoted, no line end", "PORT='278'", "emulated", False, "start", ("runs", "278"), 0),
    ("the last setting counts", "PORT=278\nPORT=378\n", "emulated", False, "start", ("runs", "378"), 0),
    ("emptied again", "PORT=378\nPORT=\n", "emulated", False, "start", "", 0),
    ("378, no Micro Channel bus", "PORT=378\n", "hardware", False, "start", messages.NO_MICRO_CHANNEL_BUS, 0),
    ("278, no Micro Channel bus", "PORT=278\n", "hardware", False, "start", messages.NO_MICRO_CHANNEL_BUS, 0),
    ("378, the bus there, the ports refused", "PORT=378\n", "hardware", True, "start", REFUSED, 0),
    ("0x378", "PORT=0x378\n", "emulated", False, "start", malformed("PORT=0x378"), 0),
    ("abc", "PORT=abc\n", "emulated", False, "start", malformed("PORT=abc"), 0),
    ("378 and more", "PORT=378h\n", "emulated", False, "start", malformed("PORT=378h"), 0),
    ("378 and a comment", "PORT=378 # the transfer cable\n", "emulated", False, "start",
     malformed("PORT=378 # the transfer cable"), 0),
    ("0378", "PORT=0378\n", "emulated", False, "start", malformed("PORT=0378"), 0),
    ("a stray quote", "PORT=\"378\n", "emulated", False, "start", malformed("PORT=\"378"), 0),
    ("blanks round the =", "PORT = 378\n", "emulated", False, "start", malformed("PORT = 378"), 0),
    ("a malformed line before a good one", "port=378\nPORT=378\n", "emulated", False, "start",
     malformed("port=378"), 0),
    ("program gone, 378 set", "PORT=378\n", None, False, "start", "", 0),
    ("program gone, malformed", "PORT=abc\n", None, False, "start", "", 0),
    ("stop", "PORT=378\n", "emulated", False, "stop", "", 0),
    ("restart", "PORT=378\n", "emulated", False, "restart", ("runs", "378"), 0),
    ("force-reload", "PORT=278\n", "emulated", False, "force-reload", ("runs", "278"), 0),
    ("status", "PORT=378\n", "emulated", False, "status", USAGE, 3),
    ("reload", "PORT=378\n", "emulated", False, "reload", USAGE, 3),
    ("no argument", "PORT=378\n", "emulated", False, None, USAGE, 3),
]


def in_namespace(root, settings, program, evidence, argv):
    """argv in a mount namespace of its own with the case's files in place,
    under setpriv. Over /proc, /proc/self still leads to a real proc."""
    setup = [
        'mount -t tmpfs settings /etc/default',
        '[ -z "$1" ] || cp "$1" /etc/default/quimbel',
        'mount -t tmpfs programs /usr/sbin',
        '[ -z "$2" ] || cp "$2" /usr/sbin/quimbel',
        '[ "$3" != yes ] || { mount -t tmpfs evidence /proc && mkdir /proc/mca && : >/proc/mca/pos && '
        'mkdir /proc/real && mount -t proc proc /proc/real && ln -s real/self /proc/self; }',
        'shift 3',
        'exec "$@"',
    ]
    return (["/usr/bin/unshare", "--mount", "--", "/bin/sh", "-ec", "\n".join(setup), "sh",
             settings or "", program or "", "yes" if evidence else "no"] + NO_RAWIO + argv)


def run(argv):
    """Status and output, standard output and error together as on the
    console; a run that hangs fails."""
    try:
        done = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=20)
    except subprocess.TimeoutExpired:
        return None, "(still running after 20 s)"
    return done.returncode, done.stdout.decode("utf-8", "replace")


def main():
    deb, work = sys.argv[1], sys.argv[2]
    if os.geteuid() != 0:
        print("quimbel: skipped: not root: no private mount namespace to set the files in")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    root = os.path.join(work, "root")
    os.makedirs(root)
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    script = os.path.join(root, "etc/init.d/quimbel")
    programs = {"hardware": os.path.join(root, "usr/sbin/quimbel"),
                "emulated": os.path.join(root, "usr/bin/quimbel-emulated"), None: None}
    probe = run(["/usr/bin/unshare", "--mount", "--", "/bin/sh", "-c", "mount -t tmpfs probe /usr/sbin"])
    if probe[0] != 0:
        print("quimbel: skipped: unshare --mount with a tmpfs fails here: %s" % probe[1].strip())
        return 77

    failures = []
    for number, (case, settings, program, evidence, action, want, want_status) in enumerate(CASES):
        path = None
        if settings is SHIPPED:
            path = os.path.join(root, "etc/default/quimbel")
        elif settings is not GONE:
            path = os.path.join(work, "settings-%d" % number)
            with open(path, "w") as f:
                f.write(settings)
        if isinstance(want, tuple):
            # What the program itself writes, run alike but straight.
            status, want = run(in_namespace(root, path, programs[program], evidence,
                                            ["/usr/sbin/quimbel", want[1]]))
            if status != 0 or not want:
                failures.append("%s: the program itself gave status %s and %r" % (case, status, want))
        for shell in SHELLS:
            argv = shell + [script] + ([action] if action else [])
            status, said = run(in_namespace(root, path, programs[program], evidence, argv))
            if status != want_status or said not in (want if isinstance(want, list) else [want]):
                failures.append("%s (%s): status %s and\n%s(want %d and\n%s)"
                                % (case, " ".join(shell), status, said, want_status, want))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
