"""A distribution tarball, Linux's or NetBSD's: quimbel (the stripped
library-free i386 hardware build for that system), quimbel.8 and CHANGES as
the build made them, README, LICENSE and for NetBSD the rc.d script
quimbel.rc in one directory, in the order and with the modes of
dist/downloads.list, with the metadata that makes it the same bytes on
every build: every time the changelog's top entry's.

Usage: dist_tarball.py linux|netbsd ARCHIVE PROGRAM STRIP QUIMBEL.8 CHANGES VERSION LIBC_ONLY.SH"""
import pathlib
import struct
import subprocess
import sys
import tarfile
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from headings import underline_faults  # noqa: E402
import changelog  # noqa: E402
from downloads import difference, members as listed_members, octal  # noqa: E402

system, archive, program, strip, man_page, changes, version, library_check = sys.argv[1:9]
top = f"quimbel-{version}-{system}-i386"
source = pathlib.Path(__file__).resolve().parents[2]
licence = source / "LICENSE"
LISTED = {"linux": "tar", "netbsd": "tar-netbsd"}[system]
RELEASE_TIME = changelog.release_time()
failures = []

with open(archive, "rb") as f:
    head = f.read(10)
magic, method, flags, mtime = struct.unpack("<HBBI", head[:8])
if magic != 0x8B1F or flags & 0x08 or mtime != 0:
    failures.append(f"gzip header names a file or a time (flags {flags:#x}, mtime {mtime})")

with tempfile.TemporaryDirectory() as work:
    stripped = f"{work}/stripped"
    subprocess.run([strip, "-o", stripped, program], check=True)
    with open(stripped, "rb") as f:
        expected_program = f.read()
    with open(man_page, "rb") as f:
        expected_man = f.read()
    with open(changes, "rb") as f:
        expected_changes = f.read()

    with tarfile.open(archive, "r:gz") as tar:
        members = tar.getmembers()
        names = [m.name for m in members]
        listed = listed_members(LISTED)
        want = [top] + [f"{top}/{path}" for _, path in listed]
        if names != want:
            failures.append(f"archive holds {names} (want {want}, in that order)")
        modes = {top: 0o755}
        modes.update((f"{top}/{path}", octal(mode)) for mode, path in listed)
        for m in members:
            if (m.uid, m.gid, m.uname, m.gname) != (0, 0, "root", "root"):
                failures.append(f"{m.name} is owned by {m.uname}:{m.gname} ({m.uid}:{m.gid})")
            if m.mtime != RELEASE_TIME:
                failures.append(f"{m.name} has mtime {m.mtime} (want {RELEASE_TIME})")
            if m.name in modes and m.mode != modes[m.name]:
                failures.append(f"{m.name} has mode {m.mode:o} (want {modes[m.name]:o})")

        def content(name):
            member = tar.extractfile(f"{top}/{name}") if f"{top}/{name}" in names else None
            return member.read() if member else b""

        shipped = content("quimbel")
        if shipped != expected_program:
            failures.append(f"quimbel in the archive is not the stripped build "
                            f"({difference(shipped, expected_program)})")
        else:
            path = f"{work}/quimbel"
            with open(path, "wb") as f:
                f.write(shipped)
            header = subprocess.run(["readelf", "-h", path], capture_output=True, text=True).stdout
            if "ELF32" not in header or "Intel 80386" not in header:
                failures.append("quimbel in the archive is not an i386 ELF")
            if b"no access to I/O ports" not in shipped or b"quimbel-emulated" in shipped:
                failures.append("quimbel in the archive is not the hardware build")
            check = subprocess.run([library_check, path, "none"], capture_output=True, text=True)
            if check.returncode != 0:
                failures.append("quimbel in the archive needs more than the kernel:\n" + check.stdout)
            # NetBSD's kernel runs no program without its ident note.
            notes = subprocess.run(["readelf", "-n", path], capture_output=True, text=True).stdout
            if ("NetBSD" in notes and "IDENT" in notes) != (system == "netbsd"):
                failures.append(f"quimbel in the archive is not a {system} program: its notes are\n{notes}")
        shipped = [("quimbel.8", expected_man, "build"), ("CHANGES", expected_changes, "build"),
                   ("LICENSE", licence.read_bytes(), "source")]
        if system == "netbsd":
            shipped.append(("quimbel.rc", (source / "dist/netbsd/quimbel.rc").read_bytes(), "source"))
        for name, want, whose in shipped:
            if content(name) != want:
                failures.append(f"{name} in the archive differs from the {whose}'s ({difference(content(name), want)})")
        readme = content("README").decode("ascii", "replace")
        if f"quimbel {version}" not in readme or "@" in readme:
            failures.append("README does not name the version, or holds an unfilled @NAME@")
        failures += underline_faults("README", readme)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
