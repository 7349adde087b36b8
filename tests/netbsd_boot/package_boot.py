#!/usr/bin/python3
"""The NetBSD binary package installed by NetBSD's own pkg_install
(20130131, in the NetBSD boot kit's root) in a whole NetBSD boot, with the
rc.d script where pkgsrc's convention puts it. Three boots of two roots,
two side by side; QEMU's console and port trace are the witness.

- From the diskette (attached as a second disk, wd1, since NetBSD's fd
  driver under QEMU cannot read across a cylinder), as README says:
  mount_msdos, pkg_add with PKG_RCD_SCRIPTS=YES, pkg_add again (already
  installed, status 0), pkg_info -e, pkg_admin check, the files and their
  modes; then a second boot of the same root with the rc.conf lines of
  the package's message makes the six accesses between mountall and the
  securelevel's rise, and pkg_delete with PKG_RCD_SCRIPTS=YES leaves
  nothing of the package, its rc.d script included.
- From a file, without PKG_RCD_SCRIPTS: no /etc/rc.d/quimbel, the
  message's command followed word for word; pkg_add -u to the next version
  (made here by the build's own package script) keeps that script, and
  with PKG_RCD_SCRIPTS=YES to the one after replaces it with the new
  version's; a script of the user's own, or the tarball's installed by
  hand before the package, is never replaced nor removed.

Every console line between the test's marks is compared whole.

Usage: package_boot.py BOOT-KIT MCA.ROM PACKAGE DISKETTE WORKDIR CMAKE -D... -P PACKAGE.CMAKE
(the command that makes a package, without its NAME, STAGE and ARCHIVE)
"""
import os
import re
import subprocess
import sys
import tarfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, ".."))
sys.path.insert(0, os.path.join(here, "..", "qemu"))
import netbsd_boot  # noqa: E402
from messages import confirmation  # noqa: E402
from rc_boot import window_faults  # noqa: E402

MARK = "after-boot: "
INSTALLED = "quimbel: installed /etc/rc.d/quimbel\n"
THERE = "quimbel: /etc/rc.d/quimbel is there already: left as it is\n"
STAYS = "quimbel: /etc/rc.d/quimbel stays (with PKG_RCD_SCRIPTS=YES it goes with the package)\n"
REMOVED = "quimbel: removed /etc/rc.d/quimbel\n"
NOT_OURS = "quimbel: /etc/rc.d/quimbel is not the package's rc.d script: left as it is\n"
CHECKED = ".\nChecked 5 files from 1 package.\nDone.\n"
# Each file the package installs, as stat -f '%Sp %u:%g %N' shows it.
FILES = ("-r-xr-xr-x 0:0 /usr/pkg/sbin/quimbel\n"
         "-r--r--r-- 0:0 /usr/pkg/man/man8/quimbel.8\n"
         "-r--r--r-- 0:0 /usr/pkg/share/doc/quimbel/CHANGES\n"
         "-r--r--r-- 0:0 /usr/pkg/share/doc/quimbel/LICENSE\n"
         "-rwxr-xr-x 0:0 /usr/pkg/share/examples/rc.d/quimbel\n")
STAT = "stat -f '%Sp %u:%g %N' /usr/pkg/sbin/quimbel /usr/pkg/man/man8/quimbel.8 " \
    "/usr/pkg/share/doc/quimbel/CHANGES /usr/pkg/share/doc/quimbel/LICENSE /usr/pkg/share/examples/rc.d/quimbel"
# What is left of the package, one line each.
LEFT = """for f in /usr/pkg /etc/rc.d/quimbel /var/db/pkg/quimbel-*; do
	if [ -e "$f" ]; then echo "after-boot: left: $f"; fi
done
echo "after-boot: checked what is left\""""


def status(label):
    return 'echo "after-boot: %s: status $?"' % label


def package_member(path, member):
    with tarfile.open(path) as archive:
        return archive.extractfile(member).read()


def package_texts(path):
    """+CONTENTS's @name and +DISPLAY of the package at path."""
    contents = package_member(path, "+CONTENTS").decode()
    display = package_member(path, "+DISPLAY").decode()
    return re.search(r"^@name (\S+)$", contents, re.M).group(1), display


def next_version(name):
    """quimbel-1.2.0 -> quimbel-1.2.1."""
    head, _, last = name.rpartition(".")
    return "%s.%d" % (head, int(last) + 1)


def make_package(command, name, work):
    """The package NAME, made by the build's own package script."""
    archive = os.path.join(work, name + ".tgz")
    subprocess.run(command[:-2] + ["-DNAME=" + name, "-DSTAGE=" + os.path.join(work, name),
                                   "-DARCHIVE=" + archive] + command[-2:], check=True)
    return archive


def diskette_root(name, display):
    """The first boot installs from the diskette; the second, on the same
    root, runs the rc.d script at boot and then removes the package."""
    first = "\n".join([
        'echo "after-boot: first"',
        "mount_msdos -o ro /dev/wd1d /mnt", status("mount_msdos"),
        "PKG_RCD_SCRIPTS=YES pkg_add /mnt/netbsd/quimbel.tgz", status("pkg_add"),
        "pkg_add /mnt/netbsd/quimbel.tgz", status("pkg_add again"),
        "umount /mnt",
        "pkg_info -e quimbel", status("pkg_info -e"),
        "pkg_admin check", status("pkg_admin check"),
        STAT + " /etc/rc.d/quimbel",
        "cmp /usr/pkg/share/examples/rc.d/quimbel /etc/rc.d/quimbel", status("cmp"),
    ])
    second = "\n".join([
        'echo "after-boot: second"',
        "PKG_RCD_SCRIPTS=YES pkg_delete quimbel", status("pkg_delete"),
        LEFT,
    ])
    commands = "if [ -d /var/db/pkg/%s ]; then\n%s\nelse\n%s\nfi" % (name, second, first)
    first_want = "".join([
        "first\n", "mount_msdos: status 0\n",
        INSTALLED, display, "pkg_add: status 0\n",
        "pkg_add: package `%s' already recorded as installed\n" % name, "pkg_add again: status 0\n",
        name + "\n", "pkg_info -e: status 0\n",
        CHECKED, "pkg_admin check: status 0\n",
        FILES, "-rwxr-xr-x 0:0 /etc/rc.d/quimbel\n",
        "cmp: status 0\n",
    ])
    second_want = "".join(["second\n", REMOVED, "pkg_delete: status 0\n", "checked what is left\n"])
    return commands, first_want, second_want


def file_root(names, display):
    """One boot: without PKG_RCD_SCRIPTS, the message followed; an upgrade
    without it and one with it; a script of the user's own, and one
    installed by hand before the package, each kept."""
    copy = [line.strip() for line in display.splitlines() if line.strip().startswith("cp ")]
    if len(copy) != 1:
        sys.exit("the package's message gives %d cp commands, not one: %r" % (len(copy), display))
    commands = "\n".join([
        'echo "after-boot: from a file"',
        "pkg_add /root/quimbel.tgz", status("pkg_add"),
        'if [ -e /etc/rc.d/quimbel ]; then echo "after-boot: /etc/rc.d/quimbel is there"; fi',
        copy[0], status("the message's cp"),
        "pkg_add -u /root/next.tgz", status("pkg_add -u"),
        "pkg_info -e quimbel", status("pkg_info -e"),
        "PKG_RCD_SCRIPTS=YES pkg_add -u /root/after-next.tgz", status("pkg_add -u"),
        "pkg_info -e quimbel", status("pkg_info -e"),
        "pkg_admin check", status("pkg_admin check"),
        "cmp /usr/pkg/share/examples/rc.d/quimbel /etc/rc.d/quimbel", status("cmp"),
        "PKG_RCD_SCRIPTS=YES pkg_delete quimbel", status("pkg_delete"),
        'echo "# the user\'s own" >/etc/rc.d/quimbel',
        "PKG_RCD_SCRIPTS=YES pkg_add /root/quimbel.tgz", status("pkg_add over the user's"),
        "PKG_RCD_SCRIPTS=YES pkg_delete quimbel", status("pkg_delete"),
        "cat /etc/rc.d/quimbel",
        "rm /etc/rc.d/quimbel",
        # README's install by hand, the same bytes as the package's
        "install -m 555 /root/quimbel.rc /etc/rc.d/quimbel",
        "PKG_RCD_SCRIPTS=YES pkg_add /root/quimbel.tgz", status("pkg_add over the one by hand"),
        "PKG_RCD_SCRIPTS=YES pkg_delete quimbel", status("pkg_delete"),
        "cmp /root/quimbel.rc /etc/rc.d/quimbel", status("cmp"),
        "rm /etc/rc.d/quimbel",
        LEFT,
    ])
    want = "".join([
        "from a file\n",
        display, "pkg_add: status 0\n",
        "the message's cp: status 0\n",
        STAYS, display, "pkg_add -u: status 0\n",
        names[1] + "\n", "pkg_info -e: status 0\n",
        REMOVED, INSTALLED, display, "pkg_add -u: status 0\n",
        names[2] + "\n", "pkg_info -e: status 0\n",
        CHECKED, "pkg_admin check: status 0\n",
        "cmp: status 0\n",
        REMOVED, "pkg_delete: status 0\n",
        THERE, display, "pkg_add over the user's: status 0\n",
        NOT_OURS, "pkg_delete: status 0\n",
        "# the user's own\n",
        THERE, display, "pkg_add over the one by hand: status 0\n",
        NOT_OURS, "pkg_delete: status 0\n",
        "cmp: status 0\n",
        "checked what is left\n",
    ])
    return commands, want


def read(path):
    with open(path, "rb") as f:
        return f.read()


def marked(text):
    """The console lines the after-boot commands printed, their marks
    dropped, up to the reboot."""
    multi_user = netbsd_boot.between(text, MARK, "reboot: rebooted by root")
    if multi_user is None:
        return None
    return netbsd_boot.console(multi_user).replace("\n" + MARK, "\n")


def boot_faults(name, status, text, console_want, port, after_want):
    faults = window_faults(status, text, console_want, port)
    has = marked(text)
    if has != after_want:
        faults.append("once multi-user:\n%s\nwant:\n%s" % (has, after_want))
    return ["%s: %s" % (name, fault) for fault in faults]


def main():
    kit, rom, package, diskette, work = sys.argv[1:6]
    command = sys.argv[6:]
    os.makedirs(work, exist_ok=True)
    name, display = package_texts(package)
    # The next two versions, for the upgrades.
    names = [name, next_version(name), next_version(next_version(name))]
    upgrades = []
    for later in names[1:]:
        upgrades.append(make_package(command, later, work))
        if package_texts(upgrades[-1])[0] != later:
            sys.exit("the package script made no %s" % later)
    rc_lines = [line.strip() + "\n" for line in display.splitlines() if re.match(r"^\s*quimbel(_port)?=", line)]
    if len(rc_lines) != 2:
        sys.exit("the package's message gives %r, not the two rc.conf lines" % rc_lines)
    rc_conf = "".join(rc_lines)
    port = int(rc_lines[1].split("=")[1])

    disk_commands, first_want, second_want = diskette_root(name, display)
    disk_overlay = netbsd_boot.make_overlay(kit, os.path.join(work, "diskette"), rc_conf, [
        ("etc/after-boot", netbsd_boot.after_boot(disk_commands), 0o555)])
    disk_image = os.path.join(work, "diskette.img")
    netbsd_boot.make_root(kit, disk_image, [disk_overlay])
    this = read(package)
    file_commands, file_want = file_root(names, display)
    file_overlay = netbsd_boot.make_overlay(kit, os.path.join(work, "file"), rc_conf, [
        ("root/quimbel.tgz", this, 0o644), ("root/next.tgz", read(upgrades[0]), 0o644),
        ("root/after-next.tgz", read(upgrades[1]), 0o644),
        ("root/quimbel.rc", package_member(package, "share/examples/rc.d/quimbel"), 0o644),
        ("etc/after-boot", netbsd_boot.after_boot(file_commands), 0o555)])
    file_image = os.path.join(work, "file.img")
    netbsd_boot.make_root(kit, file_image, [file_overlay])

    qemu = ["-option-rom", rom]
    # A copy: boot.sh gives QEMU its disks to write.
    disk_copy = os.path.join(work, "diskette-copy.img")
    with open(diskette, "rb") as f, open(disk_copy, "wb") as out:
        out.write(f.read())
    wd1 = ["-drive", "file=%s,format=raw,if=ide,index=1" % disk_copy]
    first, from_file = netbsd_boot.side_by_side([
        (netbsd_boot.boot, kit, disk_image, os.path.join(work, "first"), qemu + wd1),
        (netbsd_boot.boot, kit, file_image, os.path.join(work, "from-file"), qemu)])
    second = netbsd_boot.boot(kit, disk_image, os.path.join(work, "second"), qemu)
    faults = []
    for label, (code, text), console_want, boot_port, after_want in (
            ("first boot", first, "", None, first_want),
            ("second boot", second, confirmation(port), port, second_want),
            ("from a file", from_file, "", None, file_want)):
        with open(os.path.join(work, label.replace(" ", "-") + ".text"), "w") as f:
            f.write(text)
        faults += boot_faults(label, code, text, console_want, boot_port, after_want)
    for fault in faults:
        print(fault)
    if faults:
        print("(each boot's console with its accesses: %s/*.text)" % work)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
