"""The DOS distribution archive: QUIMBEL.COM as built, a README.TXT and a
CHANGES.TXT that DOS shows properly (CR LF line ends, plain ASCII, 8.3
names), the licence, and members that PKUNZIP 1.x reads: stored, with no
extra fields, as zipinfo sees them, each dated at the changelog's top
entry's time."""
import datetime
import pathlib
import re
import struct
import subprocess
import sys
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from headings import underline_faults  # noqa: E402
import changelog  # noqa: E402
from downloads import difference, members  # noqa: E402

archive, com, changes = sys.argv[1], sys.argv[2], sys.argv[3]
licence = pathlib.Path(__file__).resolve().parents[2] / "LICENSE"
failures = []

# zipinfo -v reads the central directory; each member's block starts with
# "Central directory entry #N:".
report = subprocess.run(["zipinfo", "-v", archive], capture_output=True, text=True, check=True).stdout
entries = re.split(r"^Central directory entry #\d+:", report, flags=re.M)[1:]
listed = [path for _, path in members("zip")]
if len(entries) != len(listed):
    failures.append(f"zipinfo -v shows {len(entries)} members")
for entry in entries:
    name = next(l.strip() for l in entry.splitlines() if l.strip().strip("-"))
    method = re.search(r"compression method:\s*(.*)", entry)
    if not method or method.group(1).strip() != "none (stored)":
        failures.append(f"{name}: compression method {method.group(1) if method else '?'} (want stored)")
    extra = re.search(r"length of extra field:\s*(\d+)", entry)
    if not extra or extra.group(1) != "0":
        failures.append(f"{name}: extra field of {extra.group(1) if extra else '?'} bytes in the directory")
    needed = re.search(r"minimum software version required to extract:\s*(\S+)", entry)
    if not needed or needed.group(1) != "1.0":
        failures.append(f"{name}: needs unzip version {needed.group(1) if needed else '?'} (want 1.0)")

with zipfile.ZipFile(archive) as z:
    names = z.namelist()
    if names != listed:
        failures.append(f"archive holds {names} (want {listed}, in that order)")
    else:
        with open(com, "rb") as f:
            built = f.read()
        if z.read("QUIMBEL.COM") != built:
            failures.append(f"QUIMBEL.COM in the archive differs from the build's "
                            f"({difference(z.read('QUIMBEL.COM'), built)})")
        for name in ("README.TXT", "CHANGES.TXT"):
            text = z.read(name)
            if re.search(rb"(?<!\r)\n", text) or re.search(rb"\r(?!\n)", text):
                failures.append(f"{name} has a line end that is not CR LF")
            if not text.endswith(b"\r\n"):
                failures.append(f"{name} does not end with CR LF")
            if any(b > 0x7E or (b < 0x20 and b not in (0x0D, 0x0A)) for b in text):
                failures.append(f"{name} is not plain printable ASCII")
            long_lines = [l for l in text.split(b"\r\n") if len(l) > 79]
            if long_lines:
                failures.append(f"{name} lines wider than 79 columns: {long_lines[:3]}")
            if b"@VERSION@" in text:
                failures.append(f"{name} still holds @VERSION@")
            failures += underline_faults(name, text.decode("ascii", "replace"))
        with open(changes, "rb") as f:
            if z.read("CHANGES.TXT") != f.read().replace(b"\n", b"\r\n"):
                failures.append("CHANGES.TXT is not the build's CHANGES with CR LF line ends")
        # DOS keeps local times: the archive's are the release's in UTC.
        released = datetime.datetime.fromtimestamp(changelog.release_time(), datetime.timezone.utc)
        for info in z.infolist():
            if info.date_time != released.timetuple()[:6]:
                failures.append(f"{info.filename} is dated {info.date_time} (want {released.timetuple()[:6]})")
        if z.read("LICENSE.TXT") != licence.read_bytes().replace(b"\n", b"\r\n"):
            failures.append("LICENSE.TXT is not LICENSE with CR LF line ends")
    # The local headers carry their own extra field, which zipinfo does not show.
    with open(archive, "rb") as f:
        for info in z.infolist():
            f.seek(info.header_offset)
            header = f.read(30)
            if header[:4] != b"PK\x03\x04":
                failures.append(f"{info.filename}: no local header where the directory says")
            elif struct.unpack("<H", header[28:30])[0] != 0:
                failures.append(f"{info.filename}: extra field in the local header")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
