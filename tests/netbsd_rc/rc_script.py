#!/usr/bin/python3
"""The NetBSD rc.d script, /etc/rc.d/quimbel, run by dash (the closest to
NetBSD's own ash), busybox's sh, bash (also as bash --posix), posh, mksh
and ksh93 over a table of rc.conf settings, on a stand-in rc.subr of the
tests' own or on NetBSD's own (from the NetBSD boot kit's root), as /etc/rc
runs it at boot (rc.subr loaded, the script read in a subshell) and as root
runs it by hand.

Each run has a mount namespace of its own (ctest runs this only where one
can be had: the mounts: need of tests/needs.sh), in which /etc holds rc.subr,
rc.conf (the case's) and rc.d/quimbel, and /usr/local/sbin a stand-in
quimbel that writes the arguments it was given (or one that refuses, or
none). Each output is compared whole, with the status; at boot, what /etc/rc
does next must follow, and nothing may be left in /etc but those files: a
setting that ran as a command would write one there.

Usage: rc_script.py SCRIPT RC.SUBR WORKDIR
RC.SUBR ending in .tar.gz is a NetBSD root, whose etc/rc.subr is taken.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import messages  # noqa: E402
from console import run_on_console  # noqa: E402

SHELLS = [["/usr/bin/dash"], ["/usr/bin/busybox", "sh"], ["/bin/bash"], ["/bin/bash", "--posix"], ["/bin/posh"],
          ["/bin/mksh"], ["/usr/bin/ksh93"]]
NO_RAWIO = ["/usr/bin/setpriv", "--bounding-set=-sys_rawio", "--inh-caps=-sys_rawio", "--"]
# The stand-ins for the program: one that tells how it was run, one that
# refuses as a program without the ports does.
RECORDS = "#!/bin/sh\nprintf 'quimbel ran with %s argument(s): %s\\n' \"$#\" \"$*\"\n"
REFUSES = "#!/bin/sh\necho 'quimbel: refused (the stand-in)' >&2\nexit 1\n"
# /etc/rc at boot: rc.subr and rc.conf loaded, then each script read in a
# subshell by run_rc_script, whatever becomes of it.
BOOT = ". /etc/rc.subr\n. /etc/rc.conf\n_run_rc_script=true\n( set start; . /etc/rc.d/quimbel )\n" \
       "echo \"rc: the boot goes on ($?)\"\n"
# Written by a setting's command, were it run.
RAN = "/etc/ran"


def ran(port):
    return "quimbel ran with 1 argument(s): %s\n" % port


def boot(said, status=0):
    return said + "rc: the boot goes on (%d)\n" % status


# The script's own line for every bad port: no byte of the setting.
BAD = messages.RC_PORT
NOT_ENABLED = ("$quimbel is not enabled - see rc.conf(5).\nUse the following if you wish to perform the operation:\n"
               "  /etc/rc.d/quimbel onestart\n")
NO_PROGRAM = "quimbel: no /usr/pkg/sbin/quimbel or /usr/local/sbin/quimbel to run; no port was touched\n"
REFUSED = "quimbel: refused (the stand-in)\n"

# (what the case is, /etc/rc.conf, the program, how it runs: "boot" or the
#  script's argument, what it writes, its status)
CASES = [
    ("no setting", "", RECORDS, "boot", boot(""), 0),
    ("off, a port set", "quimbel=NO\nquimbel_port=378\n", RECORDS, "boot", boot(""), 0),
    ("378", "quimbel=YES\nquimbel_port=378\n", RECORDS, "boot", boot(ran("378")), 0),
    ("278, on one line", "quimbel=YES\tquimbel_port=278\n", RECORDS, "boot", boot(ran("278")), 0),
    ("378, in quotes, yes in lower case", "quimbel=yes quimbel_port=\"378\"\n", RECORDS, "boot",
     boot(ran("378")), 0),
    ("refused by the kernel", "quimbel=YES\nquimbel_port=378\n", REFUSES, "boot", boot(REFUSED), 0),
    ("no program", "quimbel=YES\nquimbel_port=378\n", None, "boot", boot(NO_PROGRAM), 0),
    ("no port", "quimbel=YES\n", RECORDS, "boot", boot(BAD), 0),
    ("an empty port", "quimbel=YES\nquimbel_port=\n", RECORDS, "boot", boot(BAD), 0),
    ("3BC, the port's own place", "quimbel=YES\nquimbel_port=3bc\n", RECORDS, "boot", boot(BAD), 0),
    ("0x378", "quimbel=YES\nquimbel_port=0x378\n", RECORDS, "boot", boot(BAD), 0),
    ("0378", "quimbel=YES\nquimbel_port=0378\n", RECORDS, "boot", boot(BAD), 0),
    ("a blank after it", "quimbel=YES\nquimbel_port='378 '\n", RECORDS, "boot", boot(BAD), 0),
    ("two ports", "quimbel=YES\nquimbel_port='278 378'\n", RECORDS, "boot", boot(BAD), 0),
    ("a pattern", "quimbel=YES\nquimbel_port='*'\n", RECORDS, "boot", boot(BAD), 0),
    ("what echo reads in backslashes", "quimbel=YES\nquimbel_port='37\\c8\\n'\n", RECORDS, "boot",
     boot(BAD), 0),
    ("a command, quoted", "quimbel=YES\nquimbel_port='$(:>%s)'\n" % RAN, RECORDS, "boot",
     boot(BAD), 0),
    # Set to drive the console: a forged line after a newline, one over the
    # line after a CR, escape sequences (clear the screen, a window title),
    # and a length that would fill the screen.
    ("a forged line", "quimbel=YES\nquimbel_port='378\nquimbel ran with 1 argument(s): 378'\n", RECORDS, "boot",
     boot(BAD), 0),
    ("a CR", "quimbel=YES\nquimbel_port='378\rquimbel ran with 1 argument(s): 378'\n", RECORDS, "boot",
     boot(BAD), 0),
    ("escape sequences", "quimbel=YES\nquimbel_port='\033[2J\033[H\033]0;378\007'\n", RECORDS, "boot",
     boot(BAD), 0),
    ("4,000 bytes", "quimbel=YES\nquimbel_port='%s'\n" % ("378 " * 1000), RECORDS, "boot", boot(BAD), 0),
    ("by hand", "quimbel=YES\nquimbel_port=278\n", RECORDS, "start", ran("278"), 0),
    ("by hand, a bad port", "quimbel=YES\nquimbel_port=abc\n", RECORDS, "start", BAD, 0),
    ("by hand, off", "quimbel=NO\nquimbel_port=378\n", RECORDS, "start", NOT_ENABLED, 1),
    ("by hand, off, once", "quimbel=NO\nquimbel_port=378\n", RECORDS, "onestart", ran("378"), 0),
    ("restart", "quimbel=YES\nquimbel_port=378\n", RECORDS, "restart", ran("378"), 0),
    ("stop", "quimbel=YES\nquimbel_port=378\n", RECORDS, "stop", "", 0),
]


def in_namespace(script, subr, conf, program, argv):
    """argv in a mount namespace of its own with the case's files in place,
    under setpriv; then anything else left in /etc is told."""
    setup = [
        'mount -t tmpfs etc /etc',
        'mkdir /etc/rc.d',
        'cp "$1" /etc/rc.d/quimbel',
        'cp "$2" /etc/rc.subr',
        'cp "$3" /etc/rc.conf',
        'mount -t tmpfs sbin /usr/local/sbin',
        '[ -z "$4" ] || { cp "$4" /usr/local/sbin/quimbel && chmod 755 /usr/local/sbin/quimbel; }',
        'shift 4',
        'status=0',
        '"$@" || status=$?',
        'left=$(ls -A /etc | grep -vxE "rc.conf|rc.d|rc.subr") || true',
        '[ -z "$left" ] || { echo "left in /etc: $left"; exit 99; }',
        'exit $status',
    ]
    return (["/usr/bin/unshare", "--mount", "--", "/bin/sh", "-ec", "\n".join(setup), "sh",
             script, subr, conf, program or ""] + NO_RAWIO + argv)


def main():
    script, subr, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shells = SHELLS
    if subr.endswith(".tar.gz"):
        subprocess.run(["tar", "-xzf", subr, "-C", work, "./etc/rc.subr"], check=True)
        subr = os.path.join(work, "etc", "rc.subr")
        # NetBSD's rc.subr declares its variables local, which ksh93 has not.
        shells = [shell for shell in SHELLS if shell[0] != "/usr/bin/ksh93"]
    files = {}
    for name, text in (("records", RECORDS), ("refuses", REFUSES), ("boot", BOOT)):
        files[name] = os.path.join(work, name)
        with open(files[name], "w") as f:
            f.write(text)
    programs = {RECORDS: files["records"], REFUSES: files["refuses"], None: None}
    failures = []
    for number, (case, conf_text, program, how, want, want_status) in enumerate(CASES):
        conf = os.path.join(work, "rc.conf-%d" % number)
        with open(conf, "w") as f:
            f.write(conf_text)
        for shell in shells:
            argv = shell + ([files["boot"]] if how == "boot" else ["/etc/rc.d/quimbel", how])
            status, said = run_on_console(in_namespace(script, subr, conf, programs[program], argv), 20)
            if status != want_status or said != want:
                failures.append("%s (%s): status %s and\n%s(want %d and\n%s)"
                                % (case, " ".join(shell), status, said, want_status, want))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
