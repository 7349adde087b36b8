#!/usr/bin/python3
"""The diskette image as mtools reads it: the files it holds, each byte for
byte the build's, the Debian package byte for byte the one `cpack -G DEB`
makes (as scripts/release publishes it), every entry dated at the time of
the changelog's top entry and the serial number that day, the 1.44 MB
FAT12 layout, and the same bytes when it is made again.

Usage: contents.py IMAGE make-image.sh QUIMBEL.COM README.TXT CHANGES.TXT LICENSE.TXT QUIMBEL STRIP
         QUIMBEL.8 DISKETTE_DEB RELEASE_DEB CHANGES NETBSD_QUIMBEL QUIMBEL.RC NETBSD_README NETBSD_PACKAGE
(README.TXT, CHANGES.TXT and LICENSE.TXT as staged with CR LF; QUIMBEL and NETBSD_QUIMBEL unstripped;
QUIMBEL.8 and CHANGES as the build made them; DISKETTE_DEB the package the
diskette was made with, RELEASE_DEB one made by cpack the release's way,
NETBSD_PACKAGE the NetBSD binary package as the build made it)
"""
import datetime
import os
import pathlib
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import changelog  # noqa: E402
from downloads import difference, members  # noqa: E402

(image, make_image, com, readme, changes_txt, licence, program, strip, man_page, diskette_deb,
 release_deb, changes, netbsd_program, rc_script, netbsd_readme, netbsd_package) = sys.argv[1:17]
RELEASE_TIME = changelog.release_time()
released = datetime.datetime.fromtimestamp(RELEASE_TIME, datetime.timezone.utc)
# As mdir shows it: "2026-12-24   0:00", and the serial "2026-1224".
RELEASE_DAY = "%s %3d:%02d" % (released.strftime("%Y-%m-%d"), released.hour, released.minute)
SERIAL = released.strftime("%Y-%m%d")
SIZE = 1474560
failures = []
# Short names as they are stored; no user's ~/.mtoolsrc.
env = dict(os.environ, MTOOLS_NO_VFAT="1", MTOOLSRC="/dev/null")


def mtools(command, *args):
    # The image open already: mtools reads the name it is given through a
    # shell.
    with open(image, "rb") as disk:
        return subprocess.run([command, "-i", "/dev/fd/%d" % disk.fileno()] + list(args), env=env,
                              pass_fds=(disk.fileno(),), capture_output=True, check=True).stdout


def read(path):
    with open(path, "rb") as f:
        return f.read()


with tempfile.TemporaryDirectory() as work:
    stripped = os.path.join(work, "quimbel")
    subprocess.run([strip, "-o", stripped, program], check=True)
    netbsd_stripped = os.path.join(work, "quimbel-netbsd")
    subprocess.run([strip, "-o", netbsd_stripped, netbsd_program], check=True)
    want = {
        "::/QUIMBEL.COM": read(com),
        "::/README.TXT": read(readme),
        "::/CHANGES.TXT": read(changes_txt),
        "::/LICENSE.TXT": read(licence),
        "::/LINUX/QUIMBEL": read(stripped),
        "::/LINUX/QUIMBEL.8": read(man_page),
        "::/LINUX/QUIMBEL.DEB": read(release_deb),
        "::/NETBSD/QUIMBEL": read(netbsd_stripped),
        "::/NETBSD/QUIMBEL.8": read(man_page),
        "::/NETBSD/QUIMBEL.RC": read(rc_script),
        "::/NETBSD/README": read(netbsd_readme),
        "::/NETBSD/QUIMBEL.TGZ": read(netbsd_package),
    }
    for name in ("::/README.TXT", "::/CHANGES.TXT", "::/LICENSE.TXT"):
        text = want[name]
        if b"\r\n" not in text or text.count(b"\n") != text.count(b"\r\n"):
            failures.append("%s as staged has a line end other than CR LF" % name)
    if want["::/CHANGES.TXT"] != read(changes).replace(b"\n", b"\r\n"):
        failures.append("CHANGES.TXT as staged is not CHANGES with CR LF line ends")

    # Every entry, with the directory itself, in the order it was written.
    listed = mtools("mdir", "-b", "-/", "::").decode().split()
    expected = ["::/" + path for _, path in members("diskette")]
    if listed != expected:
        failures.append("the diskette holds %s (want %s)" % (listed, expected))
    for name, contents in want.items():
        out = os.path.join(work, "out")
        mtools("mcopy", "-n", name, out)
        if read(out) != contents:
            failures.append("%s differs from the build's (%s)" % (name, difference(read(out), contents)))
        if name == "::/LINUX/QUIMBEL.DEB":
            # What a PS/2's dpkg is given: the i386 package, depending on nothing.
            control = subprocess.run(["dpkg-deb", "-f", out], capture_output=True, text=True)
            fields = dict(line.split(": ", 1) for line in control.stdout.splitlines() if ": " in line)
            if control.returncode != 0 or fields.get("Package") != "quimbel" or \
                    fields.get("Architecture") != "i386" or "Depends" in fields:
                failures.append("LINUX\\QUIMBEL.DEB is not the i386 package without Depends:\n%s%s" %
                                (control.stdout, control.stderr))
        os.unlink(out)

    # Dates: the volume label, the files and each folder with its . and ..
    # entries.
    full = mtools("mdir", "-a", "-/", "::").decode()
    entries = [line for line in full.splitlines() if re.search(r"\d{4}-\d\d-\d\d", line)]
    # Each entry of the list, and each folder's own . and ..
    dated = len(expected) + 2 * sum(1 for name in expected if name.endswith("/"))
    if len(entries) != dated:
        failures.append("mdir lists %d dated entries, want %d:\n%s" % (len(entries), dated, full))
    for line in entries:
        if RELEASE_DAY not in line:
            failures.append("entry not dated %s: %s" % (RELEASE_DAY, line.strip()))
    if "Volume in drive : is QUIMBEL" not in full or ("Volume Serial Number is %s" % SERIAL) not in full:
        failures.append("label or serial number:\n%s" % full)

    info = mtools("minfo", "::").decode()
    fields = dict(re.findall(r"^([a-z ]+): *\"?([^\"\n]*?)\"? *$", info, re.M))
    fields.update(re.findall(r"^(disk label|disk type)=\"([^\"]*)\"", info, re.M))
    layout = {"sectors per track": "18", "heads": "2", "cylinders": "80", "sector size": "512 bytes",
              "small size": "2880 sectors", "media descriptor byte": "0xf0", "fats": "2",
              "disk type": "FAT12   ", "disk label": "QUIMBEL    "}
    for key, value in layout.items():
        if fields.get(key) != value:
            failures.append("minfo %s: %r, want %r" % (key, fields.get(key), value))
    if os.path.getsize(image) != SIZE:
        failures.append("%d bytes, want %d" % (os.path.getsize(image), SIZE))

    # Made again now, from copies with today's times: the same bytes.
    again = os.path.join(work, "again.img")
    subprocess.run([make_image, again, str(RELEASE_TIME), com, readme, changes_txt, licence, stripped, man_page,
                    diskette_deb, netbsd_stripped, rc_script, netbsd_readme, netbsd_package],
                   env=dict(os.environ, TZ="Pacific/Chatham"), check=True)
    if read(again) != read(image):
        failures.append("made again, the image differs")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
