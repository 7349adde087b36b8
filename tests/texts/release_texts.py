#!/usr/bin/python3
"""The texts the build makes from the release's version and the
changelog's date, as the changelog reads here on its own: quimbel(8)'s
heading; and CHANGES, the list of changes every download holds, which
must hold every entry of packaging/changelog.in, newest first, under a
heading with its version and day, each item's words in order, filled to
72 columns (as many words on a line as fit), in plain ASCII lines of at
most 79 columns that DOS shows (it ships as CHANGES.TXT). README.md links
to the changelog.

Usage: release_texts.py SOURCE VERSION MAN_PAGE CHANGES
(MAN_PAGE and CHANGES as the build made them)
"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import changelog  # noqa: E402
from headings import underline_faults  # noqa: E402

TITLE = "What changed in quimbel, newest first"
FILL = 72


def changes_faults(raw, entries):
    """What is wrong with CHANGES (bytes) against the changelog's entries."""
    if any(b > 0x7E or (b < 0x20 and b != 0x0A) for b in raw) or not raw.endswith(b"\n"):
        return ["CHANGES is not plain printable ASCII lines, as DOS shows CHANGES.TXT"]
    text = raw.decode("ascii")
    lines = text.splitlines()
    failures = underline_faults("CHANGES", text)
    failures += [f"CHANGES line {n} is {len(l)} columns wide: {l!r}" for n, l in enumerate(lines, 1) if len(l) > 79]
    if lines[:3] != [TITLE, "=" * len(TITLE), ""]:
        failures.append(f"CHANGES begins {lines[:3]} (want the title {TITLE!r}, underlined)")
    # Each release: heading, underline, a blank line, its items, and a blank
    # line before the next.
    want_dated = [(v, f"{d.day} {d:%B %Y}") for v, d, _ in entries]
    listed = re.findall(r"^(\d+(?:\.\d+)+), (\d{1,2} [A-Z][a-z]+ \d{4})\n-+\n\n", text, re.M)
    if listed != want_dated:
        failures.append(f"CHANGES lists {listed}, the changelog {want_dated}: the same releases and days, newest first")
    blocks = re.split(r"^\d+(?:\.\d+)+, .*\n-+\n\n", "\n".join(lines[3:]) + "\n", flags=re.M)[1:]
    for (version, _, want_items), block in zip(entries, blocks):
        item_lines = block.rstrip("\n").split("\n")
        items = []
        for number, line in enumerate(item_lines):
            if line.startswith("- "):
                items.append([line])
            elif line.startswith("  ") and items and not line.startswith("   "):
                # Filled: the line before had no room for this one's first word.
                if len(items[-1][-1]) + 1 + len(line.split()[0]) <= FILL:
                    failures.append(f"{version}: {items[-1][-1]!r} had room for {line.split()[0]!r} within {FILL} columns")
                items[-1].append(line)
            else:
                failures.append(f"{version}: {line!r} is neither a '- ' item nor a line of one under it")
        got = [" ".join(" ".join(item).split()[1:]) for item in items]
        if got != want_items:
            at = next((n for n, (g, w) in enumerate(zip(got, want_items)) if g != w), min(len(got), len(want_items)))
            failures.append(f"{version}: CHANGES's item {at + 1} of {len(got)} is {got[at:at + 1]}, "
                            f"the changelog's of {len(want_items)} {want_items[at:at + 1]}")
        failures += [f"{version}: {l!r} is wider than {FILL} columns" for item in items for l in item
                     if len(l) > FILL and " " in l.strip()[2:]]
    return failures


def doctored(good):
    """CHANGES with its first items swapped, the first item's last word on
    its first line lost, or moved to the next line, and the last release
    gone."""
    lines = good.split(b"\n")
    first = next(n for n, l in enumerate(lines) if l.startswith(b"- ") and lines[n + 1].startswith(b"  "))
    head, last_word = lines[first].rsplit(b" ", 1)
    lost = lines[:first] + [head] + lines[first + 1:]
    moved = lines[:first] + [head, b"  " + last_word + b" " + lines[first + 1][2:]] + lines[first + 2:]
    swapped = re.sub(rb"^(- .*(?:\n  .*)*)\n(- .*(?:\n  .*)*)$", rb"\2\n\1", good, count=1, flags=re.M)
    return {"items swapped": swapped, "a word lost": b"\n".join(lost), "a line filled short": b"\n".join(moved),
            "a release missing": good[:list(re.finditer(rb"^\d+(?:\.\d+)+, ", good, re.M))[-1].start() - 1]}


def main():
    source, version, man_page, changes = (pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3]),
                                          pathlib.Path(sys.argv[4]))
    entries = changelog.changelog_changes(source / "packaging" / "changelog.in")
    failures = []
    heading = man_page.read_text(encoding="utf-8").splitlines()[0]
    want = f'.TH QUIMBEL 8 {entries[0][1]:%Y-%m-%d} "quimbel {version}" '
    if not heading.startswith(want):
        failures.append(f"{man_page} begins '{heading}' (want '{want}...': the version and the changelog's date)")
    failures += changes_faults(changes.read_bytes(), entries)
    # The check finds what it is for, in doctored copies of this CHANGES.
    for what, text in doctored(changes.read_bytes()).items():
        if not changes_faults(text, entries):
            failures.append(f"the check of CHANGES does not see {what}")
    if "](packaging/changelog.in)" not in (source / "README.md").read_text(encoding="utf-8"):
        failures.append("README.md does not link to packaging/changelog.in, the list of changes")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
