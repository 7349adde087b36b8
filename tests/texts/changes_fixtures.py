#!/usr/bin/python3
"""cmake/changes.cmake, which makes CHANGES from the changelog at
configure time, on changelogs of the test's own: the characters CMake's
lists read as their own (; [ ] \\) kept where they stand, continuation
lines however indented, days with and without a leading zero, items
filled to 72 columns; and what it must refuse, each with a line that says
why and no CHANGES written: text DOS does not show, a line that is no part
of an entry, an entry left open, and a word too long for 79 columns.

Usage: changes_fixtures.py CMAKE CHANGES.CMAKE WORK
"""
import pathlib
import shutil
import subprocess
import sys

cmake, script, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
shutil.rmtree(work, ignore_errors=True)
work.mkdir(parents=True)
TRAILER = " -- A Maintainer <a@example.org>  {}\n"


def entry(version, items, date="Fri, 01 Jan 2027 00:00:00 +0000"):
    return f"quimbel ({version}) unstable; urgency=medium\n\n{items}\n" + TRAILER.format(date)


def run(changelog):
    (work / "changelog").write_bytes(changelog.encode("utf-8"))
    out = work / "CHANGES"
    out.unlink(missing_ok=True)
    result = subprocess.run([cmake, f"-DCHANGELOG={work / 'changelog'}", f"-DOUT={out}", "-P", script],
                            capture_output=True, text=True)
    return result, out.read_text(encoding="ascii", errors="replace") if out.exists() else None


LONG = ("  * One two three four five six seven eight nine ten eleven twelve thirteen\n"
        "        fourteen, fifteen; [sixteen] \\seventeen\\ eighteen nineteen twenty.\n"
        "  * Two\n")
WANT = """What changed in quimbel, newest first
=====================================

2.0, 1 January 2027
-------------------

- One two three four five six seven eight nine ten eleven twelve
  thirteen fourteen, fifteen; [sixteen] \\seventeen\\ eighteen nineteen
  twenty.
- Two

1.9, 31 December 2026
---------------------

- a;b [c d]
"""
failures = []
result, got = run(entry("2.0", LONG) + "\n" + entry("1.9", "  * a;b [c\n    d]\n",
                                                     "Thu, 31 Dec 2026 23:59:59 +0000"))
if result.returncode != 0 or got != WANT:
    failures.append(f"two entries gave status {result.returncode}, {result.stderr}:\n{got}\n(want)\n{WANT}")

# Each refused with the words that say why, naming the changelog's line.
word = "x" * 78
for what, changelog, why in [
    ("an item beyond ASCII", entry("2.0", "  * caf\u00e9\n"), "changelog:3: 'caf\u00e9' holds what is not printable ASCII"),
    ("a tab in an item", entry("2.0", "  * a\tb\n"), "changelog:3: 'a\tb' holds what is not printable ASCII"),
    ("a line of no entry", entry("2.0", "  * a\n") + "\nstray [ line;\n", "changelog:7: 'stray [ line;' is no part of an entry"),
    ("an item under no heading", "  * a\n", "changelog:1: '  * a' is no part of an entry"),
    ("an entry with no items", "quimbel (2.0) unstable; urgency=medium\n\n" + TRAILER.format("Fri, 01 Jan 2027 00:00:00 +0000"),
     "is no part of an entry"),
    ("an entry left open", entry("2.0", "  * a\n") + "\nquimbel (1.0) unstable; urgency=low\n\n  * b\n",
     "'1.0' is an entry without items or its ' -- ' line"),
    ("a word too long", entry("2.0", f"  * a\n  * {word}\n"), "changelog:4: '- " + word + "' makes a line of 80 columns"),
]:
    result, got = run(changelog)
    said = " ".join(result.stderr.split())
    if result.returncode == 0 or got is not None or " ".join(why.split()) not in said:
        failures.append(f"{what}: status {result.returncode}, CHANGES {'written' if got else 'not written'}, "
                        f"said {said!r} (want a refusal with {why!r})")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
