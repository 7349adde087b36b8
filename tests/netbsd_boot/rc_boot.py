#!/usr/bin/python3
"""The NetBSD tarball's program and rc.d script in a whole NetBSD boot:
NetBSD 7.99's own init, /etc/rc, rc.subr, rcorder and securelevel script
under QEMU (the NetBSD boot kit), with the files installed where the
tarball's README puts them and a few rc.conf settings, one boot each, side
by side. The witness is QEMU's own: the console and every access to 94h
and 102h, in the order they happened.

Each boot must end in its reboot, show on the console between mountall's
line and the securelevel's rise exactly what the setting asks for, and make
every access after the kernel's own bus scan there: the six of the board
set for the port, or none. Once multi-user, at securelevel 1, the script
run by hand is refused with no access, and README's advice for the driver
works as it says where lpt2 never attached.

Usage: rc_boot.py BOOT-KIT MCA.ROM NETBSD-TARBALL WORKDIR
"""
import os
import re
import sys
import tarfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, ".."))
sys.path.insert(0, os.path.join(here, "..", "qemu"))
import guest_test  # noqa: E402
import netbsd_boot  # noqa: E402
from messages import NO_MCA0, RC_PORT, confirmation, securelevel_line  # noqa: E402

# The kernel's own Micro Channel scan is over, /etc/rc's mountall has run,
# the securelevel rises, init is multi-user.
ROOT_ON = "root on "
MOUNTED = "Mounting all file systems...\n"
RISES = "Setting securelevel: kern.securelevel: 0 -> 1\n"
AFTER_BOOT = "after-boot: multi-user\n"
# README's advice for the driver followed where lpt2 never attached (QEMU's
# port at 3BCh does not answer the probe): what drvctl says, then the lpt
# dmesg shows detached and found again by the rescan.
AFTER_BOOT_COMMANDS = """echo "after-boot: multi-user"
/etc/rc.d/quimbel start
echo "after-boot: /etc/rc.d/quimbel start: status $?"
drvctl -d lpt2
echo "after-boot: drvctl -d lpt2: status $?"
dmesg | grep '^lpt'
drvctl -d lpt0 && drvctl -r -a isa isa0
echo "after-boot: lpt0 detached and isa0 rescanned: status $?"
"""
DRIVER = ("drvctl: DRVDETACHDEV: Device not configured\nafter-boot: drvctl -d lpt2: status 3\n"
          "lpt0 at isa0 port 0x378-0x37b irq 7\nlpt0: detached\nlpt0 at isa0 port 0x378-0x37b irq 7\n"
          "after-boot: lpt0 detached and isa0 rescanned: status 0\n")
# Set to forge a line, overwrite one and drive the console.
FORGED = "378\nquimbel: the board is set\r\033[2J\033]0;x\007"

# (name, lines for rc.conf, with the Micro Channel BIOS answer, the console
#  between mountall and the securelevel, the port set or None, what the
#  script run by hand says once multi-user)
BOOTS = [
    ("port-378", "quimbel=YES\nquimbel_port=378\n", True, confirmation(378), 378,
     securelevel_line(1) + "after-boot: /etc/rc.d/quimbel start: status 0\n"),
    ("bad-port", "quimbel=YES\nquimbel_port='%s'\n" % FORGED, True, RC_PORT, None,
     RC_PORT + "after-boot: /etc/rc.d/quimbel start: status 0\n"),
    ("off", "quimbel=NO\nquimbel_port=378\n", True, "", None,
     "$quimbel is not enabled - see rc.conf(5).\nUse the following if you wish to perform the operation:\n"
     "  /etc/rc.d/quimbel onestart\nafter-boot: /etc/rc.d/quimbel start: status 1\n"),
    ("no-mca", "quimbel=YES\nquimbel_port=378\n", False, NO_MCA0, None,
     NO_MCA0 + "after-boot: /etc/rc.d/quimbel start: status 0\n"),
]


def readme_installs(readme):
    """(mode, file of the archive, where it goes) of each install command of
    README's install from the unpacked archive."""
    return [(int(m[1], 8), m[2], m[3]) for m in
            re.finditer(r"^  # install -m ([0-7]+) ([^/\s]+) (/\S+)$", readme, re.M)]


def installed_files(tarball):
    """The overlay files of the tarball, installed as its README says."""
    with tarfile.open(tarball) as archive:
        members = {m.name.split("/", 1)[1]: m for m in archive.getmembers() if m.isfile()}
        content = {name: archive.extractfile(m).read() for name, m in members.items()}
    installs = readme_installs(content["README"].decode())
    if sorted(source for _, source, _ in installs) != ["quimbel", "quimbel.8", "quimbel.rc"]:
        sys.exit("README installs %s, not the program, its page and the rc.d script" % installs)
    return [(target.lstrip("/"), content[source], mode) for mode, source, target in installs]


def shown(access):
    kind, addr, value, _, _ = access
    return "%s %Xh %02Xh" % ("in" if kind == "read" else "out", addr, value)


def window_faults(status, text, console_want, port):
    """Where a boot did not end in its reboot, or its console between
    mountall and the securelevel's rise is not console_want, or the
    accesses after the kernel's own scan are not the six for port (None:
    none) there."""
    faults = []
    if status != 0:
        faults.append("QEMU ended with status %s, not after the reboot" % status)
    window = netbsd_boot.between(text, MOUNTED, RISES)
    after_root = text[text.find(ROOT_ON):] if ROOT_ON in text else ""
    if window is None:
        faults.append("no %r, then %r, on the console" % (MOUNTED, RISES))
    elif netbsd_boot.console(window) != console_want:
        faults.append("between mountall and the securelevel: %r, want %r" % (netbsd_boot.console(window),
                                                                              console_want))
    want = [shown(a) for a in guest_test.expected_accesses(guest_test.BOARDS["unassigned"], port)]
    if window is not None and netbsd_boot.accesses(window) != want:
        faults.append("accesses before the securelevel rose: %s, want %s" % (netbsd_boot.accesses(window), want))
    if netbsd_boot.accesses(after_root) != want:
        faults.append("accesses after the kernel's scan: %s, want %s only" % (netbsd_boot.accesses(after_root),
                                                                            want))
    return faults


def faults_of(name, rom, console_want, port, by_hand, status, text):
    faults = window_faults(status, text, console_want, port)
    if not rom and netbsd_boot.accesses(text):
        faults.append("accesses without a Micro Channel BIOS: %s" % netbsd_boot.accesses(text))
    multi_user = netbsd_boot.between(text, AFTER_BOOT, "reboot: rebooted by root")
    if multi_user is None:
        faults.append("after-boot did not run to its reboot")
    elif netbsd_boot.console(multi_user) != by_hand + DRIVER:
        faults.append("once multi-user: %r, want %r" % (netbsd_boot.console(multi_user), by_hand + DRIVER))
    return ["%s: %s" % (name, fault) for fault in faults]


def main():
    kit, rom, tarball, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    files = installed_files(tarball)
    files.append(("etc/after-boot", netbsd_boot.after_boot(AFTER_BOOT_COMMANDS), 0o555))
    calls = []
    for name, rc_conf, with_rom, _, _, _ in BOOTS:
        overlay = netbsd_boot.make_overlay(kit, os.path.join(work, name), rc_conf, files)
        image = os.path.join(work, name + ".img")
        netbsd_boot.make_root(kit, image, [overlay])
        calls.append((netbsd_boot.boot, kit, image, os.path.join(work, name),
                      ["-option-rom", rom] if with_rom else []))
    faults = []
    for (name, _, with_rom, console_want, port, by_hand), (status, text) in zip(
            BOOTS, netbsd_boot.side_by_side(calls)):
        with open(os.path.join(work, name + ".text"), "w") as f:
            f.write(text)
        faults += faults_of(name, with_rom, console_want, port, by_hand, status, text)
    for fault in faults:
        print(fault)
    if faults:
        print("(each boot's console with its accesses: %s/NAME.text)" % work)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
