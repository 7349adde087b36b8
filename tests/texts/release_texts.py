#!/usr/bin/python3
"""The texts that name the release: no version written by hand in them but
the project's; the man page's heading the project's version and the
changelog's date; and CHANGES, the list of changes every download holds,
naming the releases of packaging/changelog.in with the same dates, newest
first, in plain ASCII that DOS shows (it ships as CHANGES.TXT), and linked
from README.md.

Usage: release_texts.py SOURCE VERSION
"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import changelog  # noqa: E402
from headings import underline_faults  # noqa: E402

# The texts that describe the downloads; the changelog and CHANGES name the
# old releases on purpose.
TEXTS = ["README.md", "CONTRIBUTING.md", "dist/linux/README", "dist/dos/README.TXT", "man/quimbel.8",
         "man/quimbel-emulated.1"]
# A file name or a title with a version: quimbel-1.0.0-dos.zip,
# quimbel_1.0.0_i386.deb, "quimbel 1.0.0", QUIMBEL 1.0.
NAMED = re.compile(r"\bquimbel[-_ ](\d+(?:\.\d+)+)", re.I)


def stale(name, text, version):
    return [f"{name}:{number}: '{m.group(0)}' names {m.group(1)}, the project is {version}: "
            f"write VERSION, or @VERSION@ where the build fills it in"
            for number, line in enumerate(text.splitlines(), 1)
            if not line.startswith(".TH ")  # checked below, with its date
            for m in NAMED.finditer(line) if m.group(1) != version]


def main():
    source, version = pathlib.Path(sys.argv[1]), sys.argv[2]
    failures = []
    # The check catches what it is for.
    shown = stale("fixture", "dd if=quimbel-1.0.0.img\n`quimbel_0.9_i386.deb`\nQUIMBEL 2.0 - x\n", "1.0.1")
    if len(shown) != 3 or stale("fixture", "quimbel-1.0.1-dos.zip, quimbel 1.0.1", "1.0.1"):
        failures.append(f"the check of hand-written versions is broken: {shown}")
    for name in TEXTS:
        failures += stale(name, (source / name).read_text(encoding="utf-8"), version)

    entries = changelog.changelog_entries(source / "packaging" / "changelog.in")
    if not entries or entries[0][0] != version:
        failures.append(f"the changelog's top entry is {entries[:1]}, the project {version}")
    heading = (source / "man" / "quimbel.8").read_text(encoding="utf-8").splitlines()[0]
    want = f'.TH QUIMBEL 8 {entries[0][1]:%Y-%m-%d} "quimbel {version}" '
    if not heading.startswith(want):
        failures.append(f"man/quimbel.8 begins '{heading}' (want '{want}...': the version and the "
                        "changelog's date)")

    changes_path = source / "CHANGES"
    raw = changes_path.read_bytes()
    listed = changelog.changes_entries(changes_path)
    dated = [(v, f"{d.day} {d:%B %Y}") for v, d in entries]
    if listed != dated:
        failures.append(f"CHANGES lists {listed}, the changelog {dated}: the same releases and days, "
                        "newest first")
    if any(b > 0x7E or (b < 0x20 and b != 0x0A) for b in raw) or not raw.endswith(b"\n"):
        failures.append("CHANGES is not plain printable ASCII lines, as DOS shows CHANGES.TXT")
    wide = [l for l in raw.decode("ascii", "replace").splitlines() if len(l) > 79]
    if wide:
        failures.append(f"CHANGES lines wider than 79 columns: {wide[:3]}")
    if "@" in raw.decode("ascii", "replace"):
        failures.append("CHANGES holds an @, which the CR LF step reads as @NAME@")
    failures += underline_faults("CHANGES", raw.decode("ascii", "replace"))
    if "](CHANGES)" not in (source / "README.md").read_text(encoding="utf-8"):
        failures.append("README.md does not link to CHANGES")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
