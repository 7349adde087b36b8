"""NetBSD's own boot (init, /etc/rc, rc.subr, rcorder) under QEMU with a
test's own files over the NetBSD boot kit's root: the overlay, the root
image (the kit's mkroot.sh), the boot (its boot.sh) and what the boot
showed (its witness.py: the console text with each port access in its
place, as "[out 94h 7Fh]").

A test boots its roots side by side (each about 16 s), then reads each
boot's text with console(), accesses() and between().
"""
import concurrent.futures
import os
import re
import shutil
import subprocess

# witness.py's mark for an access: every port boot.sh traces, not only
# 94h and 102h.
ACCESS = re.compile(r"\[(?:in|out) [0-9A-F]+h [0-9A-F]{2}h\]")


def after_boot(commands):
    """/etc/after-boot, which init runs on the console once multi-user (at
    securelevel 1, PATH unset): the commands, then the reboot that ends
    QEMU."""
    return ("#!/bin/sh\nPATH=/sbin:/bin:/usr/sbin:/usr/bin:/usr/local/sbin; export PATH\n"
            "exec </dev/console >/dev/console 2>&1\n%s\nexec /sbin/reboot\n" % commands)


def make_overlay(kit, directory, rc_conf="", files=()):
    """A fresh overlay directory: etc/rc.conf is the kit's rc.conf.base and
    then rc_conf; files are (path in the root, text or bytes, mode)."""
    shutil.rmtree(directory, ignore_errors=True)
    with open(os.path.join(kit, "rc.conf.base"), "rb") as f:
        base = f.read()
    files = [("etc/rc.conf", base + rc_conf.encode(), 0o644)] + list(files)
    for path, content, mode in files:
        target = os.path.join(directory, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(content.encode() if isinstance(content, str) else content)
        os.chmod(target, mode)
    return directory


def make_root(kit, image, overlays):
    """The kit's root with each overlay directory copied over it in turn,
    as the disk image image."""
    subprocess.run([os.path.join(kit, "mkroot.sh"), image] + list(overlays), check=True)


def boot(kit, image, out, qemu_args=()):
    """Boots image (what it wrote stays on it); returns QEMU's status and
    the witness: the console with the accesses in place, CRs dropped."""
    status = subprocess.run([os.path.join(kit, "boot.sh"), image, out] + list(qemu_args),
                            stdin=subprocess.DEVNULL).returncode
    text = subprocess.run(["/usr/bin/python3", os.path.join(kit, "witness.py"), out + ".io"], check=True,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    return status, text.decode("latin-1")


def side_by_side(calls):
    """Runs each (function, argument...) at once; their results in order."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, len(calls))) as pool:
        return [f.result() for f in [pool.submit(*call) for call in calls]]


def console(text):
    """The console alone: the text without its accesses."""
    return ACCESS.sub("", text)


def accesses(text):
    """The accesses in text, in order, as "out 94h 7Fh"."""
    return [a[1:-1] for a in ACCESS.findall(text)]


def between(text, start, end):
    """What text holds after the first start and before the first end after
    it; None where either is missing."""
    begin = text.find(start)
    if begin < 0:
        return None
    begin += len(start)
    stop = text.find(end, begin)
    return None if stop < 0 else text[begin:stop]
