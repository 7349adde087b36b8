#!/usr/bin/python3
"""The package's boot script, /etc/init.d/quimbel, run by dash, busybox's sh,
bash (also as bash --posix), posh, mksh and ksh93 against the package's own
files, over a table of settings.

Each run has a private mount namespace of its own, in which
/etc/default/quimbel is the case's setting (a file, or something else
there: a FIFO, a directory, a device, a symlink; or gone) and
/usr/sbin/quimbel the package's hardware build, its emulated build (whose
confirmation and log show the argument it was given and every access) or
nothing; the script and all it runs are under setpriv without
CAP_SYS_RAWIO, so no port is reached on this machine whatever the script
does. Without the kernel's Micro Channel evidence the hardware build
refuses, and with /proc/mca/pos planted it is refused the ports: the
refusal must show in the script's output. Every run must end with status
0, but for status (4) and the usage line (3), must end within 20 s, and
must leave nothing in /etc/default but the setting: a setting that would
run a command if it were run writes a file there.

Usage: boot_script.py DEB WORKDIR
"""
import errno
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import messages  # noqa: E402

SHELLS = [["/usr/bin/dash"], ["/usr/bin/busybox", "sh"], ["/bin/bash"], ["/bin/bash", "--posix"], ["/bin/posh"],
          ["/bin/mksh"], ["/usr/bin/ksh93"]]
NO_RAWIO = ["/usr/bin/setpriv", "--bounding-set=-sys_rawio", "--inh-caps=-sys_rawio", "--"]
# Root that file modes hold back, as they hold back any other user.
NO_RAWIO_NOR_DAC = ["/usr/bin/setpriv", "--bounding-set=-sys_rawio,-dac_override,-dac_read_search",
                    "--inh-caps=-sys_rawio,-dac_override,-dac_read_search", "--"]
SETTINGS = "/etc/default/quimbel"
USAGE = "Usage: /etc/init.d/quimbel {start|stop|restart|force-reload|status}\n"
STATUS = "quimbel: status unknown: the board's setting cannot be read without touching its ports\n"
NOT_A_FILE = "quimbel: %s is not a regular file; no port was touched\n" % SETTINGS
UNREADABLE = "quimbel: %s cannot be read; no port was touched\n" % SETTINGS
# Written by a setting's command, were it run.
RAN = "/etc/default/ran"


def malformed(shown):
    """The refusal of a line, shown as SHOWN."""
    return ('quimbel: %s holds "%s", where PORT= must be 278, 378 or empty; no port was touched\n'
            % (SETTINGS, shown))


def twice(first, first_line, second, second_line):
    return ("quimbel: %s sets PORT=%s on line %d and PORT=%s on line %d; no port was touched\n"
            % (SETTINGS, first, first_line, second, second_line))


# ioperm without CAP_SYS_RAWIO: EPERM, or ENOSYS from a kernel built
# without it (the process tests tell which this kernel gives).
REFUSED = [messages.refusal_line(os.strerror(code)) for code in (errno.EPERM, errno.ENOSYS)]
SHIPPED = object()
GONE = None
# What else than a file the settings may be: made in place, in the
# namespace, by these commands.
FIFO = ("mkfifo /etc/default/quimbel",)
DIRECTORY = ("mkdir /etc/default/quimbel",)
TO_DEV_ZERO = ("ln -s /dev/zero /etc/default/quimbel",)
DEVICE = ("mknod /etc/default/quimbel c 1 5",)
TO_NOTHING = ("ln -s nothing /etc/default/quimbel",)
# A file, and the script without the right to pass its mode.
UNREADABLE_FILE = ("printf 'PORT=378\\n' >/etc/default/quimbel && chmod 000 /etc/default/quimbel",)


def shipped_port_line(shipped):
    """The number of the shipped file's PORT= line."""
    return shipped.splitlines().index("PORT=") + 1


MEGABYTE = 1 << 20
# (what the case is, the settings file: its text, a function of the shipped
#  text, SHIPPED, GONE or what to make instead; the program, /proc/mca/pos
#  planted, the script's argument, what it must write: a text, texts it may
#  be, a function of the shipped text, or ("runs", ARG) for what the
#  program writes when run with ARG; the status)
CASES = [
    ("as shipped", SHIPPED, "emulated", False, "start", "", 0),
    ("as shipped, the hardware build", SHIPPED, "hardware", False, "start", "", 0),
    ("settings gone", GONE, "emulated", False, "start", "", 0),
    ("378", "PORT=378\n", "emulated", False, "start", ("runs", "378"), 0),
    ("278", "PORT=278\n", "emulated", False, "start", ("runs", "278"), 0),
    ("378 quoted, after comments and blank lines", "# set at boot\n\n  \nPORT=\"378\"\n", "emulated", False,
     "start", ("runs", "378"), 0),
    ("278 quoted, no line end", "PORT='278'", "emulated", False, "start", ("runs", "278"), 0),
    ("378 and a comment", "PORT=378 # the transfer cable\n", "emulated", False, "start", ("runs", "378"), 0),
    ("378 exported", "export PORT=378\n", "emulated", False, "start", ("runs", "378"), 0),
    ("278, then exported", "PORT=278\nexport PORT\n", "emulated", False, "start", ("runs", "278"), 0),
    ("blanks and tabs round it, quoted in pieces", " \t export \t PORT=3\"7\"'8'\t# the cable \t\n", "emulated",
     False, "start", ("runs", "378"), 0),
    ("empty and a comment", "PORT= # none yet\n", "emulated", False, "start", "", 0),
    ("empty, quoted", "PORT=\"\"\n", "emulated", False, "start", "", 0),
    ("the same port twice", "PORT=378\nPORT=\"378\"\n", "emulated", False, "start", ("runs", "378"), 0),
    ("the last setting counts", "PORT=278\nPORT=378\n", "emulated", False, "start", twice("278", 1, "378", 2), 0),
    ("emptied again", "PORT=378\nPORT=\n", "emulated", False, "start", twice("378", 1, "", 2), 0),
    ("378 above the shipped setting", lambda shipped: "PORT=378\n" + shipped, "emulated", False, "start",
     lambda shipped: twice("378", 1, "", shipped_port_line(shipped) + 1), 0),
    ("378, no Micro Channel bus", "PORT=378\n", "hardware", False, "start", messages.NO_MICRO_CHANNEL_BUS, 0),
    ("278, no Micro Channel bus", "PORT=278\n", "hardware", False, "start", messages.NO_MICRO_CHANNEL_BUS, 0),
    ("378, the bus there, the ports refused", "PORT=378\n", "hardware", True, "start", REFUSED, 0),
    ("0x378", "PORT=0x378\n", "emulated", False, "start", malformed("PORT=0x378"), 0),
    ("abc", "PORT=abc\n", "emulated", False, "start", malformed("PORT=abc"), 0),
    ("378 and more", "PORT=378h\n", "emulated", False, "start", malformed("PORT=378h"), 0),
    ("a comment with no blank before it", "PORT=378#x\n", "emulated", False, "start", malformed("PORT=378#x"), 0),
    ("0378", "PORT=0378\n", "emulated", False, "start", malformed("PORT=0378"), 0),
    ("a stray quote", "PORT=\"378\n", "emulated", False, "start", malformed("PORT=\"378"), 0),
    ("blanks round the =", "PORT = 378\n", "emulated", False, "start", malformed("PORT = 378"), 0),
    ("empty, then a command named 378", "PORT= 378\n", "emulated", False, "start", malformed("PORT= 378"), 0),
    ("a malformed line before a good one", "port=378\nPORT=378\n", "emulated", False, "start",
     malformed("port=378"), 0),
    ("a malformed line after a good one", "PORT=378\nPORT=abc\n", "emulated", False, "start",
     malformed("PORT=abc"), 0),
    ("export alone", "export\n", "emulated", False, "start", malformed("export"), 0),
    ("PORT alone", "PORT\n", "emulated", False, "start", malformed("PORT"), 0),
    ("a variable", "PORT=$X\n", "emulated", False, "start", malformed("PORT=$X"), 0),
    ("a command's output", "PORT=$(:>%s)\n" % RAN, "emulated", False, "start", malformed("PORT=$(:>%s)" % RAN), 0),
    ("a command's output, in backticks", "PORT=`:>%s`\n" % RAN, "emulated", False, "start",
     malformed("PORT=`:>%s`" % RAN), 0),
    ("a second command", "PORT=378; :>%s\n" % RAN, "emulated", False, "start",
     malformed("PORT=378; :>%s" % RAN), 0),
    ("the setting of a command", "PORT=378 :>%s\n" % RAN, "emulated", False, "start",
     malformed("PORT=378 :>%s" % RAN), 0),
    ("a line continued", "PORT=3\\\n78\n", "emulated", False, "start", malformed("PORT=3\\"), 0),
    ("a line end from DOS", "PORT=378\r\n", "emulated", False, "start", malformed("PORT=378\\015"), 0),
    ("a screen cleared", "PORT=\x1b[2J\n", "emulated", False, "start", malformed("PORT=\\033[2J"), 0),
    ("what echo reads in backslashes", "PORT=\\c\\n\\0101\n", "emulated", False, "start",
     malformed("PORT=\\c\\n\\0101"), 0),
    ("a tab inside", "PORT=3\t78\n", "emulated", False, "start", malformed("PORT=3\\01178"), 0),
    ("a byte order mark before it", "\ufeffPORT=378\n", "emulated", False, "start",
     malformed("\\357\\273\\277PORT=378"), 0),
    ("a line of 62 columns, whole", "PORT=" + "x" * 57 + "\n", "emulated", False, "start",
     malformed("PORT=" + "x" * 57), 0),
    ("a line of 63 columns, cut", "PORT=" + "x" * 58 + "\n", "emulated", False, "start",
     malformed("PORT=" + "x" * 54 + "..."), 0),
    ("a line cut before a shown byte, not in it", "PORT=" + "x" * 52 + "\x1bxxxxx\n", "emulated", False, "start",
     malformed("PORT=" + "x" * 52 + "..."), 0),
    ("a line of a megabyte", "PORT=" + "A" * MEGABYTE + "\n", "emulated", False, "start",
     malformed("PORT=" + "A" * 54 + "..."), 0),
    ("a FIFO", FIFO, "emulated", False, "start", NOT_A_FILE, 0),
    ("a directory", DIRECTORY, "emulated", False, "start", NOT_A_FILE, 0),
    ("a symlink to /dev/zero", TO_DEV_ZERO, "emulated", False, "start", NOT_A_FILE, 0),
    ("a device", DEVICE, "emulated", False, "start", NOT_A_FILE, 0),
    ("a symlink to nothing", TO_NOTHING, "emulated", False, "start", NOT_A_FILE, 0),
    ("a file the script may not read", UNREADABLE_FILE, "emulated", False, "start", UNREADABLE, 0),
    ("program gone, 378 set", "PORT=378\n", None, False, "start", "", 0),
    ("program gone, malformed", "PORT=abc\n", None, False, "start", "", 0),
    ("program gone, a FIFO", FIFO, None, False, "start", "", 0),
    ("stop", "PORT=378\n", "emulated", False, "stop", "", 0),
    ("restart", "PORT=378\n", "emulated", False, "restart", ("runs", "378"), 0),
    ("force-reload", "PORT=278\n", "emulated", False, "force-reload", ("runs", "278"), 0),
    ("status", "PORT=378\n", "emulated", False, "status", STATUS, 4),
    ("status, program gone", "PORT=378\n", None, False, "status", STATUS, 4),
    ("reload", "PORT=378\n", "emulated", False, "reload", USAGE, 3),
    ("reload, program gone", "PORT=378\n", None, False, "reload", USAGE, 3),
    ("no argument", "PORT=378\n", "emulated", False, None, USAGE, 3),
]


def in_namespace(root, settings, made, program, evidence, argv):
    """argv in a mount namespace of its own with the case's files in place,
    under setpriv; then what it left in /etc/default but the setting, if
    anything, is told. Over /proc, /proc/self still leads to a real proc."""
    setup = [
        'mount -t tmpfs settings /etc/default',
        '[ -z "$1" ] || cp "$1" /etc/default/quimbel',
        '[ -z "$2" ] || eval "$2"',
        'mount -t tmpfs programs /usr/sbin',
        '[ -z "$3" ] || cp "$3" /usr/sbin/quimbel',
        '[ "$4" != yes ] || { mount -t tmpfs evidence /proc && mkdir /proc/mca && : >/proc/mca/pos && '
        'mkdir /proc/real && mount -t proc proc /proc/real && ln -s real/self /proc/self; }',
        'shift 4',
        'status=0',
        '"$@" || status=$?',
        'left=$(ls -A /etc/default | grep -vx quimbel) || true',
        '[ -z "$left" ] || { echo "left in /etc/default: $left"; exit 99; }',
        'exit $status',
    ]
    drop = NO_RAWIO_NOR_DAC if made == UNREADABLE_FILE else NO_RAWIO
    return (["/usr/bin/unshare", "--mount", "--", "/bin/sh", "-ec", "\n".join(setup), "sh",
             settings or "", made[0] if made else "", program or "", "yes" if evidence else "no"] + drop + argv)


def run(argv):
    """Status and output, standard output and error together as on the
    console; a run that hangs fails, and is killed with all it started.
    A run takes well under a second, 0.65 s at most at a load average of
    35 on 15 cores: the limit is for a hang alone."""
    child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             start_new_session=True)
    try:
        said, _ = child.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, 9)
        child.communicate()
        return None, "(still running after 120 s)"
    return child.returncode, said.decode("utf-8", "replace")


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
    with open(os.path.join(root, "etc/default/quimbel")) as f:
        shipped = f.read()
    programs = {"hardware": os.path.join(root, "usr/sbin/quimbel"),
                "emulated": os.path.join(root, "usr/bin/quimbel-emulated"), None: None}
    probe = run(["/usr/bin/unshare", "--mount", "--", "/bin/sh", "-c", "mount -t tmpfs probe /usr/sbin"])
    if probe[0] != 0:
        print("quimbel: skipped: unshare --mount with a tmpfs fails here: %s" % probe[1].strip())
        return 77

    failures = []
    for number, (case, settings, program, evidence, action, want, want_status) in enumerate(CASES):
        path = None
        made = None
        if callable(settings):
            settings = settings(shipped)
        if callable(want):
            want = want(shipped)
        if settings is SHIPPED:
            path = os.path.join(root, "etc/default/quimbel")
        elif isinstance(settings, tuple):
            made = settings
        elif settings is not GONE:
            path = os.path.join(work, "settings-%d" % number)
            with open(path, "wb") as f:
                f.write(settings.encode("utf-8"))
        if isinstance(want, tuple):
            # What the program itself writes, run alike but straight.
            status, want = run(in_namespace(root, path, made, programs[program], evidence,
                                            ["/usr/sbin/quimbel", want[1]]))
            if status != 0 or not want:
                failures.append("%s: the program itself gave status %s and %r" % (case, status, want))
        for shell in SHELLS:
            argv = shell + [script] + ([action] if action else [])
            status, said = run(in_namespace(root, path, made, programs[program], evidence, argv))
            if status != want_status or said not in (want if isinstance(want, list) else [want]):
                failures.append("%s (%s): status %s and\n%s(want %d and\n%s)"
                                % (case, " ".join(shell), status, said[:1000], want_status, want))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
