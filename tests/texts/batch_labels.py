#!/usr/bin/python3
"""The batch example DOS users copy out of README.TXT: every label a GOTO
jumps to is there, once; the errorlevels are tested from the highest down,
as IF ERRORLEVEL asks; and README.md shows the same lines.

Usage: batch_labels.py README.TXT README.md
"""
import re
import sys


def indented_blocks(text):
    """Runs of lines indented by four blanks, with the indent taken off."""
    blocks, block = [], []
    for line in text.splitlines() + [""]:
        if line.startswith("    "):
            block.append(line[4:])
        elif block:
            blocks.append(block)
            block = []
    return blocks


def batch_example(readme_txt):
    """The one indented block in README.TXT that holds a GOTO."""
    found = [b for b in indented_blocks(readme_txt)
             if any(re.search(r"\bGOTO\b", l, re.I) for l in b)]
    if len(found) != 1:
        sys.exit(f"README.TXT holds {len(found)} batch examples with a GOTO, not one")
    return found[0]


def fenced_bat(readme_md):
    found = re.findall(r"^```bat\n(.*?)^```$", readme_md, re.S | re.M)
    if len(found) != 1:
        sys.exit(f"README.md holds {len(found)} ```bat blocks, not one")
    return found[0].splitlines()


def faults(example):
    found = []
    labels = [l.strip()[1:].upper() for l in example if l.strip().startswith(":")]
    for label in sorted({l for l in labels if labels.count(l) > 1}):
        found.append(f"label :{label} is there more than once")
    levels = []
    for line in example:
        jump = re.search(r"\bGOTO\s+(\S+)", line, re.I)
        if jump and jump.group(1).upper() not in labels:
            found.append(f"'{line.strip()}' jumps to :{jump.group(1)}, which is not there")
        level = re.match(r"\s*IF\s+ERRORLEVEL\s+(\d+)", line, re.I)
        if level:
            levels.append(int(level.group(1)))
    if not levels:
        found.append("the example tests no errorlevel")
    elif levels != sorted(levels, reverse=True):
        found.append(f"errorlevels tested as {levels}: a lower one first catches the higher ones too")
    return found


def main():
    with open(sys.argv[1], encoding="ascii") as f:
        example = batch_example(f.read())
    with open(sys.argv[2], encoding="utf-8") as f:
        shown = fenced_bat(f.read())
    found = faults(example)
    if shown != example:
        found.append("README.md's batch example differs from README.TXT's:")
        found += [f"  README.TXT: {l}" for l in example if l not in shown]
        found += [f"  README.md:  {l}" for l in shown if l not in example]
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
