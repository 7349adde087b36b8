#!/usr/bin/python3
"""The package's boot script, /etc/init.d/quimbel, run against the package's
own files over a table of settings, by today's shells: dash, busybox's sh,
bash (also as bash --posix), posh, mksh and ksh93; or, given the era's
shells (ERA_SHELLS, their tar.gz), by the /bin/sh of the PS/2's own Debian:
bash 2.01.1, 2.02.1, 2.03 and 2.05a, dash 0.5.2 and busybox 0.60's ash.
Every case wants the same of every shell.

Each run has a private mount namespace of its own (ctest runs this only
where one can be had: the mounts: need of tests/needs.sh), where /usr/bin has
no test nor [, as before /usr is mounted, and is handed a PATH that
leads to dd and echo alone (or an empty or a hostile one: the script sets
its own), and some run under sh -e, sh -u or SHELLOPTS; in the namespace
/etc/default/quimbel is the case's setting (a file, or something else
there: a FIFO, a directory, a device, a symlink; or gone), /sbin/quimbel
the package's hardware build, its emulated build (whose confirmation and
log show the argument it was given and every access) or nothing, and
/var/lib/dpkg/info holds quimbel.postinst or not (installed or removed);
the script and all it runs are under setpriv without CAP_SYS_RAWIO, so no
port is reached on this machine whatever the script does. Without the
kernel's Micro Channel evidence the hardware build refuses, and with
/proc/mca/pos planted it is refused the ports: the refusal must show in
the script's output. Every run must end with status 0, but for status (4)
and the usage line (3), must end within 3 s, however large the settings,
and must leave nothing in /etc/default but the setting: a setting that
would run a command if it were run writes a file there.

Usage: boot_script.py DEB WORKDIR [ERA_SHELLS]
"""
import errno
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import messages  # noqa: E402
from console import run_on_console  # noqa: E402

SHELLS = [["/usr/bin/dash"], ["/usr/bin/busybox", "sh"], ["/bin/bash"], ["/bin/bash", "--posix"], ["/bin/posh"],
          ["/bin/mksh"], ["/usr/bin/ksh93"]]
# The era's, by their names in ERA_SHELLS.
ERA_SHELLS = [["bash-2.01.1"], ["bash-2.02.1"], ["bash-2.03"], ["bash-2.05a"], ["dash-0.5.2"],
              ["busybox-0.60.0", "ash"]]
NO_RAWIO = ["/usr/bin/setpriv", "--bounding-set=-sys_rawio", "--inh-caps=-sys_rawio", "--"]
# Root that file modes hold back, as they hold back any other user.
NO_RAWIO_NOR_DAC = ["/usr/bin/setpriv", "--bounding-set=-sys_rawio,-dac_override,-dac_read_search",
                    "--inh-caps=-sys_rawio,-dac_override,-dac_read_search", "--"]
SETTINGS = "/etc/default/quimbel"
USAGE = "Usage: /etc/init.d/quimbel {start|stop|restart|force-reload|status}\n"
STATUS = "quimbel: status unknown: the board's setting cannot be read without touching its ports\n"
NOT_A_FILE = "quimbel: %s is not a regular file; no port was touched\n" % SETTINGS
UNREADABLE = "quimbel: %s cannot be read; no port was touched\n" % SETTINGS
TOO_LARGE = "quimbel: %s is larger than 288 bytes; no port was touched\n" % SETTINGS
TOO_LONG = "quimbel: %s has more than 6 lines; no port was touched\n" % SETTINGS
NUL = "quimbel: %s holds a NUL byte; no port was touched\n" % SETTINGS
MISSING = "quimbel: no /sbin/quimbel nor /usr/sbin/quimbel to run; no port was touched\n"
# Written by a setting's command, were it run.
RAN = "/etc/default/ran"


def malformed(number):
    """The refusal of line NUMBER."""
    return "quimbel: line %d of %s is not PORT=278, PORT=378 or PORT=; no port was touched\n" % (number, SETTINGS)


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
# How a case runs, where not as the boot does.
ERREXIT = {"options": ["-e"]}
SHELLOPTS = {"env": ["SHELLOPTS=errexit"]}
NOUNSET = {"options": ["-u"]}
# A PATH whose dd, test, [ and echo would write RAN.
HOSTILE = {"path": "hostile"}
# (what the case is, the settings file: its text, a function of the shipped
#  text, SHIPPED, GONE or what to make instead; the program, /proc/mca/pos
#  planted, the script's argument, what it must write: a text, texts it may
#  be, a function of the shipped text, or ("runs", ARG) for what the
#  program writes when run with ARG; the status)
CASES = [
    ("as shipped", SHIPPED, "emulated", False, "start", "", 0),
    ("as shipped, the hardware build", SHIPPED, "hardware", False, "start", "", 0),
    ("settings gone", GONE, "emulated", False, "start", "", 0),
    ("settings empty", "", "emulated", False, "start", "", 0),
    ("378", "PORT=378\n", "emulated", False, "start", ("runs", "378"), 0),
    ("278", "PORT=278\n", "emulated", False, "start", ("runs", "278"), 0),
    ("378 quoted, after comments and blank lines", "# set at boot\n\n  \nPORT=\"378\"\n", "emulated", False,
     "start", ("runs", "378"), 0),
    ("278 quoted, no line end", "PORT='278'", "emulated", False, "start", ("runs", "278"), 0),
    ("378 and a comment", "PORT=378 # the transfer cable\n", "emulated", False, "start", ("runs", "378"), 0),
    ("378 exported", "export PORT=378\n", "emulated", False, "start", ("runs", "378"), 0),
    ("278, then exported", "PORT=278\nexport PORT\n", "emulated", False, "start", ("runs", "278"), 0),
    ("blanks and tabs round it, quoted", " \t export \t PORT='378'\t# the cable \t\n", "emulated",
     False, "start", ("runs", "378"), 0),
    ("exported, quoted, and a comment", "export PORT=\"278\" # the cable\n", "emulated", False, "start",
     ("runs", "278"), 0),
    ("a comment indented", "\t # the cable\nPORT=378\n", "emulated", False, "start", ("runs", "378"), 0),
    # Any byte in a comment, which is never shown.
    ("a comment line of an escape and a CR", "#\x1b[2J\r\nPORT=378\n", "emulated", False, "start",
     ("runs", "378"), 0),
    ("a comment after it of UTF-8 and a CR", "PORT=378 # caf\xc3\xa9\r\n", "emulated", False, "start",
     ("runs", "378"), 0),
    ("empty and a comment", "PORT= # none yet\n", "emulated", False, "start", "", 0),
    ("empty, quoted", "PORT=\"\"\n", "emulated", False, "start", "", 0),
    # busybox 0.60's ash once aborted on these.
    ("empty, quoted, exported", "export PORT=\"\"\n", "emulated", False, "start", "", 0),
    ("empty, single-quoted, exported", "export PORT=''\n", "emulated", False, "start", "", 0),
    ("empty, exported, and a comment", "export PORT= #\n", "emulated", False, "start", "", 0),
    ("empty, quoted, exported, then 378", "export PORT=\"\"\nPORT=378\n", "emulated", False, "start",
     twice("", 1, "378", 2), 0),
    ("the same port twice", "PORT=378\nPORT=\"378\"\n", "emulated", False, "start", ("runs", "378"), 0),
    ("the last setting counts", "PORT=278\nPORT=378\n", "emulated", False, "start", twice("278", 1, "378", 2), 0),
    ("emptied again", "PORT=378\nPORT=\n", "emulated", False, "start", twice("378", 1, "", 2), 0),
    ("378 above the shipped setting", lambda shipped: "PORT=378\n" + shipped, "emulated", False, "start",
     lambda shipped: twice("378", 1, "", shipped_port_line(shipped) + 1), 0),
    ("378, no Micro Channel bus", "PORT=378\n", "hardware", False, "start", messages.NO_MICRO_CHANNEL_BUS, 0),
    ("278, no Micro Channel bus", "PORT=278\n", "hardware", False, "start", messages.NO_MICRO_CHANNEL_BUS, 0),
    ("378, the bus there, the ports refused", "PORT=378\n", "hardware", True, "start", REFUSED, 0),
    ("0x378", "PORT=0x378\n", "emulated", False, "start", malformed(1), 0),
    ("abc", "PORT=abc\n", "emulated", False, "start", malformed(1), 0),
    ("378 and more", "PORT=378h\n", "emulated", False, "start", malformed(1), 0),
    ("a comment with no blank before it", "PORT=378#x\n", "emulated", False, "start", malformed(1), 0),
    ("0378", "PORT=0378\n", "emulated", False, "start", malformed(1), 0),
    ("a stray quote", "PORT=\"378\n", "emulated", False, "start", malformed(1), 0),
    ] + [("quoted otherwise: %s" % value, "PORT=%s\n" % value, "emulated", False, "start", malformed(1), 0)
         for value in ("3\"7\"'8'", "\"3\"78", "\"\"378", "\"'378'\"", "'378\"", "\"378\"x", "\"37 8\"")] + [
    ("blanks round the =", "PORT = 378\n", "emulated", False, "start", malformed(1), 0),
    ("empty, then a command named 378", "PORT= 378\n", "emulated", False, "start", malformed(1), 0),
    ("a malformed line before a good one", "port=378\nPORT=378\n", "emulated", False, "start",
     malformed(1), 0),
    ("a malformed line after a good one", "PORT=378\nPORT=abc\n", "emulated", False, "start",
     malformed(2), 0),
    ("a malformed line after blank ones and comments", "\n#\n \t\n# x\nPORT=378 x\n", "emulated", False, "start",
     malformed(5), 0),
    ("a malformed line after two PORT lines", "PORT=378\nPORT=278\nPORT=x\n", "emulated", False, "start",
     twice("378", 1, "278", 2), 0),
    ("export alone", "export\n", "emulated", False, "start", malformed(1), 0),
    ("PORT alone", "PORT\n", "emulated", False, "start", malformed(1), 0),
    ("a variable", "PORT=$X\n", "emulated", False, "start", malformed(1), 0),
    ("a command's output", "PORT=$(:>%s)\n" % RAN, "emulated", False, "start", malformed(1), 0),
    ("a command's output, in backticks", "PORT=`:>%s`\n" % RAN, "emulated", False, "start",
     malformed(1), 0),
    ("a second command", "PORT=378; :>%s\n" % RAN, "emulated", False, "start",
     malformed(1), 0),
    ("the setting of a command", "PORT=378 :>%s\n" % RAN, "emulated", False, "start",
     malformed(1), 0),
    ("a line continued", "PORT=3\\\n78\n", "emulated", False, "start", malformed(1), 0),
    ("a line end from DOS", "PORT=378\r\n", "emulated", False, "start", malformed(1), 0),
    ("a screen cleared", "PORT=\x1b[2J\n", "emulated", False, "start", malformed(1), 0),
    ("what echo reads in backslashes", "PORT=\\c\\n\\0101\n", "emulated", False, "start",
     malformed(1), 0),
    ("a tab inside", "PORT=3\t78\n", "emulated", False, "start", malformed(1), 0),
    ("a byte order mark before it", "\xef\xbb\xbfPORT=378\n", "emulated", False, "start",
     malformed(1), 0),
    # Every byte but printable ASCII and tab, as bash 2 drops 01h and 7Fh
    # from words, and a console takes 9Bh for an escape.
    ] + [("byte %02Xh inside" % byte, "PORT=3%s78\n" % chr(byte), "emulated", False, "start", malformed(1), 0)
         for byte in (0x01, 0x08, 0x0b, 0x7f, 0x80, 0x9b, 0xa0, 0xff)] + [
    ("byte 7Fh after it", "PORT=378\x7f\n", "emulated", False, "start", malformed(1), 0),
    ("a NUL inside", "PORT=3\x0078\n", "emulated", False, "start", NUL, 0),
    ("a NUL in a comment after it", "PORT=378\n# \x00\n", "emulated", False, "start", NUL, 0),
    ("a NUL after a malformed line", "PORT=x\n\x00\n", "emulated", False, "start", NUL, 0),
    ("a NUL alone, no line end", "PORT=378\n\x00", "emulated", False, "start", NUL, 0),
    # dd counts in reads of two bytes: an odd count too.
    ("287 bytes", "PORT=378\n" + "#" * 277 + "\n", "emulated", False, "start", ("runs", "378"), 0),
    ("288 bytes", "PORT=378\n" + "#" * 278 + "\n", "emulated", False, "start", ("runs", "378"), 0),
    ("289 bytes", "PORT=378\n" + "#" * 279 + "\n", "emulated", False, "start", TOO_LARGE, 0),
    ("290 bytes", "PORT=378\n" + "#" * 280 + "\n", "emulated", False, "start", TOO_LARGE, 0),
    ("one line of 288 bytes", "PORT=" + "1" * 283, "emulated", False, "start", malformed(1), 0),
    ("287 bytes and a NUL", "PORT=378\n" + "#" * 276 + "\x00\n", "emulated", False, "start", NUL, 0),
    ("10 MB in one line", "PORT=" + "A" * (10 * MEGABYTE) + "\n", "emulated", False, "start", TOO_LARGE, 0),
    ("10 million empty lines", "\n" * (10 * MEGABYTE), "emulated", False, "start", TOO_LARGE, 0),
    ("6 lines", "#\n" * 5 + "PORT=278\n", "emulated", False, "start", ("runs", "278"), 0),
    ("7 lines", "#\n" * 6 + "PORT=278\n", "emulated", False, "start", TOO_LONG, 0),
    ("7 lines, the first malformed", "PORT=x\n" + "\n" * 6, "emulated", False, "start", TOO_LONG, 0),
    ("a FIFO", FIFO, "emulated", False, "start", NOT_A_FILE, 0),
    ("a directory", DIRECTORY, "emulated", False, "start", NOT_A_FILE, 0),
    ("a symlink to /dev/zero", TO_DEV_ZERO, "emulated", False, "start", NOT_A_FILE, 0),
    ("a device", DEVICE, "emulated", False, "start", NOT_A_FILE, 0),
    ("a symlink to nothing", TO_NOTHING, "emulated", False, "start", NOT_A_FILE, 0),
    ("a file the script may not read", UNREADABLE_FILE, "emulated", False, "start", UNREADABLE, 0),
    ("program removed, 378 set", "PORT=378\n", None, False, "start", "", 0),
    ("program removed, malformed", "PORT=abc\n", None, False, "start", "", 0),
    ("program removed, a FIFO", FIFO, None, False, "start", "", 0),
    ("program missing, installed, 378 set", "PORT=378\n", "missing", False, "start", MISSING, 0),
    ("program missing, installed, as shipped", SHIPPED, "missing", False, "start", MISSING, 0),
    ("stop", "PORT=378\n", "emulated", False, "stop", "", 0),
    ("restart", "PORT=378\n", "emulated", False, "restart", ("runs", "378"), 0),
    ("force-reload", "PORT=278\n", "emulated", False, "force-reload", ("runs", "278"), 0),
    ("status", "PORT=378\n", "emulated", False, "status", STATUS, 4),
    ("status, program gone", "PORT=378\n", None, False, "status", STATUS, 4),
    ("reload", "PORT=378\n", "emulated", False, "reload", USAGE, 3),
    ("reload, program gone", "PORT=378\n", None, False, "reload", USAGE, 3),
    ("no argument", "PORT=378\n", "emulated", False, None, USAGE, 3),
    # Run as sh -e runs it, and as bash does with SHELLOPTS=errexit
    # exported: a command that fails must not end it.
    ("set -e, as shipped", SHIPPED, "emulated", False, "start", "", 0, ERREXIT),
    ("set -e, 378", "PORT=378\n", "emulated", False, "start", ("runs", "378"), 0, ERREXIT),
    ("set -e, no Micro Channel bus", "PORT=378\n", "hardware", False, "start", messages.NO_MICRO_CHANNEL_BUS, 0,
     ERREXIT),
    ("set -e, malformed", "PORT=378h\n", "emulated", False, "start", malformed(1), 0, ERREXIT),
    ("set -e, set twice", "PORT=278\nPORT=378\n", "emulated", False, "start", twice("278", 1, "378", 2), 0,
     ERREXIT),
    ("set -e, a NUL", "PORT=3\x0078\n", "emulated", False, "start", NUL, 0, ERREXIT),
    ("set -e, 7 lines", "#\n" * 7, "emulated", False, "start", TOO_LONG, 0, ERREXIT),
    ("set -e, 289 bytes", "#" * 288 + "\n", "emulated", False, "start", TOO_LARGE, 0, ERREXIT),
    ("set -e, a FIFO", FIFO, "emulated", False, "start", NOT_A_FILE, 0, ERREXIT),
    ("set -e, a file the script may not read", UNREADABLE_FILE, "emulated", False, "start", UNREADABLE, 0,
     ERREXIT),
    ("set -e, program removed", "PORT=378\n", None, False, "start", "", 0, ERREXIT),
    ("set -e, program missing, installed", "PORT=378\n", "missing", False, "start", MISSING, 0, ERREXIT),
    ("SHELLOPTS=errexit, 378", "PORT=378\n", "emulated", False, "start", ("runs", "378"), 0, SHELLOPTS),
    ("SHELLOPTS=errexit, malformed", "export PORT=x\n", "emulated", False, "start", malformed(1), 0, SHELLOPTS),
    # And as sh -u runs it, or bash with SHELLOPTS=nounset: a line of one
    # word or none has no second word, and export alone none left.
    ("set -u, as shipped", SHIPPED, "emulated", False, "start", "", 0, NOUNSET),
    ("set -u, a blank line, 378 and a comment", "\nPORT=378 #\n", "emulated", False, "start", ("runs", "378"), 0,
     NOUNSET),
    ("set -u, export alone", "export\n", "emulated", False, "start", malformed(1), 0, NOUNSET),
    ("set -u, set twice", "PORT=278\nexport PORT=378\n", "emulated", False, "start", twice("278", 1, "378", 2), 0,
     NOUNSET),
    ("set -u, settings gone", GONE, "emulated", False, "start", "", 0, NOUNSET),
    ("set -u, program missing, installed", "PORT=378\n", "missing", False, "start", MISSING, 0, NOUNSET),
    ("set -u, no argument", "PORT=378\n", "emulated", False, None, USAGE, 3, NOUNSET),
    ("set -u, 289 bytes", "#" * 288 + "\n", "emulated", False, "start", TOO_LARGE, 0, NOUNSET),
    ("SHELLOPTS=nounset, 378 exported", "export PORT=378\n", "emulated", False, "start", ("runs", "378"), 0,
     {"env": ["SHELLOPTS=nounset"]}),
    # The script's own PATH, whatever the boot hands it.
    ("PATH empty, as shipped", SHIPPED, "emulated", False, "start", "", 0, {"path": ""}),
    ("PATH empty, 378", "PORT=378\n", "emulated", False, "start", ("runs", "378"), 0, {"path": ""}),
    ("a hostile PATH, 278", "PORT=278\n", "emulated", False, "start", ("runs", "278"), 0, HOSTILE),
    ("a hostile PATH, a FIFO", FIFO, "emulated", False, "start", NOT_A_FILE, 0, HOSTILE),
]


def in_namespace(settings, made, program, installed, evidence, argv, env=None, hidden=None):
    """argv in a mount namespace of its own with the case's files in place,
    /usr/bin's test and [ gone, as before /usr is mounted (an overlay whose
    upper layer, on a tmpfs over the directory hidden, removes them: a
    shell says "not found" where it says no other error), under setpriv, with the
    environment env if given; then what it left in /etc/default but the
    setting, if anything, is told. Over /proc, /proc/self still leads to a
    real proc."""
    setup = [
        'mount -t tmpfs settings /etc/default',
        '[ -z "$1" ] || cp "$1" /etc/default/quimbel',
        '[ -z "$2" ] || eval "$2"',
        'mount -t tmpfs programs /sbin',
        '[ -z "$3" ] || cp "$3" /sbin/quimbel',
        'mount -t tmpfs info /var/lib/dpkg/info',
        '[ "$4" != yes ] || : >/var/lib/dpkg/info/quimbel.postinst',
        '[ "$5" != yes ] || { mount -t tmpfs evidence /proc && mkdir /proc/mca && : >/proc/mca/pos && '
        'mkdir /proc/real && mount -t proc proc /proc/real && ln -s real/self /proc/self; }',
        '[ -z "$6" ] || { mount -t tmpfs hidden "$6" && mkdir "$6/upper" "$6/work" && '
        'mknod "$6/upper/test" c 0 0 && mknod "$6/upper/[" c 0 0 && mount -t overlay -o '
        '"lowerdir=/usr/bin,upperdir=$6/upper,workdir=$6/work" without-test /usr/bin; }',
        'shift 6',
        'status=0',
        '"$@" || status=$?',
        'left=$(ls -A /etc/default | grep -vx quimbel) || true',
        '[ -z "$left" ] || { echo "left in /etc/default: $left"; exit 99; }',
        'exit $status',
    ]
    drop = NO_RAWIO_NOR_DAC if made == UNREADABLE_FILE else NO_RAWIO
    return (["/usr/bin/unshare", "--mount", "--", "/bin/sh", "-ec", "\n".join(setup), "sh",
             settings or "", made[0] if made else "", program or "", "yes" if installed else "no",
             "yes" if evidence else "no", hidden or ""] + drop + (["/usr/bin/env"] + env if env else []) + argv)


def run(argv):
    """A run takes about 10 ms, 0.65 s at most at a load average of 35 on
    15 cores: 5 s is far above that, and below what a settings file read
    whole would hold the boot (8 s for 10 MB under dash)."""
    return run_on_console(argv, 5)


def main():
    deb, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    root = os.path.join(work, "root")
    os.makedirs(root)
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    shells = SHELLS
    if len(sys.argv) > 3:
        era = os.path.join(work, "era-shells")
        os.makedirs(era)
        subprocess.run(["tar", "-xzf", sys.argv[3], "-C", era], check=True)
        shells = [[os.path.join(era, shell[0])] + shell[1:] for shell in ERA_SHELLS]
    # The PATH the boot hands the script: what it may run, and no /usr/bin.
    root_bin = os.path.join(work, "bin")
    os.makedirs(root_bin)
    for tool in ("dd", "echo"):
        os.symlink(shutil.which(tool), os.path.join(root_bin, tool))
    script = os.path.join(root, "etc/init.d/quimbel")
    with open(os.path.join(root, "etc/default/quimbel")) as f:
        shipped = f.read()
    # /sbin/quimbel in the i386 package, /usr/sbin/quimbel in the amd64
    # one; planted in /sbin, which is /usr/sbin here.
    hardware = [path for path in (os.path.join(root, "sbin/quimbel"), os.path.join(root, "usr/sbin/quimbel"))
                if os.path.exists(path)][0]
    programs = {"hardware": hardware,
                "emulated": os.path.join(root, "usr/bin/quimbel-emulated"), None: None, "missing": None}
    failures = []
    hostile = os.path.join(work, "hostile")
    os.makedirs(hostile)
    for tool in ("dd", "test", "[", "echo"):
        with open(os.path.join(hostile, tool), "w") as f:
            f.write("#!/bin/sh\n: >%s\n" % RAN)
        os.chmod(os.path.join(hostile, tool), 0o755)
    hidden = os.path.join(work, "without-test")
    os.makedirs(hidden)
    for number, (case, settings, program, evidence, action, want, want_status, *how) in enumerate(CASES):
        how = how[0] if how else {}
        search = how.get("path", root_bin)
        env = ["PATH=" + (hostile + ":/bin" if search == "hostile" else search)] + how.get("env", [])
        path = None
        made = None
        installed = program is not None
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
                f.write(settings.encode("latin-1"))
        if isinstance(want, tuple):
            # What the program itself writes, run alike but straight.
            status, want = run(in_namespace(path, made, programs[program], installed, evidence,
                                            ["/sbin/quimbel", want[1]]))
            if status != 0 or not want:
                failures.append("%s: the program itself gave status %s and %r" % (case, status, want))
        for shell in shells:
            argv = shell + how.get("options", []) + [script] + ([action] if action else [])
            status, said = run(in_namespace(path, made, programs[program], installed, evidence, argv, env, hidden))
            if status != want_status or said not in (want if isinstance(want, list) else [want]):
                failures.append("%s (%s): status %s and\n%s(want %d and\n%s)"
                                % (case, " ".join(shell), status, said[:1000], want_status, want))
        if path and settings is not SHIPPED:
            os.remove(path)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
