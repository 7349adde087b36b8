"""The DOS distribution archive: QUIMBEL.COM as built, and a README.TXT that
DOS shows properly (CR LF line ends, plain ASCII, 8.3 names)."""
import re
import sys
import zipfile

archive, com = sys.argv[1], sys.argv[2]
failures = []

with zipfile.ZipFile(archive) as z:
    names = sorted(z.namelist())
    if names != ["LICENSE.TXT", "QUIMBEL.COM", "README.TXT"]:
        failures.append(f"archive holds {names}")
    else:
        with open(com, "rb") as f:
            if z.read("QUIMBEL.COM") != f.read():
                failures.append("QUIMBEL.COM in the archive differs from the build's")
        text = z.read("README.TXT")
        if re.search(rb"(?<!\r)\n", text) or re.search(rb"\r(?!\n)", text):
            failures.append("README.TXT has a line end that is not CR LF")
        if not text.endswith(b"\r\n"):
            failures.append("README.TXT does not end with CR LF")
        if any(b > 0x7E or (b < 0x20 and b not in (0x0D, 0x0A)) for b in text):
            failures.append("README.TXT is not plain printable ASCII")
        long_lines = [l for l in text.split(b"\r\n") if len(l) > 79]
        if long_lines:
            failures.append(f"README.TXT lines wider than 79 columns: {long_lines[:3]}")
        if b"@VERSION@" in text:
            failures.append("README.TXT still holds @VERSION@")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
