#!/usr/bin/python3
"""quimbel(8) as man shows it at 80 columns: every message the program
writes that the page quotes is there whole, on lines of its own, as the
program writes it (not filled, justified or hyphenated), so that a user who
greps the page for the line they saw finds it; no path is hyphenated; the
caps on the boot script's settings are the script's.
mandoc -Tlint notes nothing but the NAME line's length, which man(7) wants
on one line, and groff -man -ww warns of nothing.

Usage: man_messages.py PAGE
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import messages  # noqa: E402

page = sys.argv[1]
failures = []
env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "MANWIDTH": "80"}


def lines_of(message):
    """The message's lines from its first text to its last, blank ones
    between them kept."""
    lines = message.split("\n")
    while lines and not lines[0]:
        lines.pop(0)
    while lines and not lines[-1]:
        lines.pop()
    return lines


def shown_whole(rendered, message):
    want = lines_of(message)
    for start in range(len(rendered) - len(want) + 1):
        if [l.strip() for l in rendered[start:start + len(want)]] == want:
            return True
    return False


rendered_run = subprocess.run(["man", "-l", page], env=env, capture_output=True, text=True)
rendered = rendered_run.stdout.splitlines()
if rendered_run.returncode != 0 or len(rendered) < 20:
    failures.append(f"man -l {page} gave status {rendered_run.returncode}:\n{rendered_run.stderr}")

quoted = [
    ("the usage text", messages.USAGE),
    ("the refusal without a Micro Channel bus", messages.NO_MICRO_CHANNEL_BUS),
    ("the refusal of the ports", messages.refusal_line("reason")),
    ("the refusal of the ports to a user who is not root",
     messages.refusal_line("Operation not permitted", advised=True)),
    ("the confirmation", messages.confirmation(378)),
    ("the NetBSD refusal without mca0", messages.NO_MCA0),
    ("the NetBSD refusal where the kernel cannot be asked", messages.unasked_line("reason")),
    ("the NetBSD refusal above securelevel 0", messages.securelevel_line(1)),
    ("the NetBSD rc.d script's line for a bad port", messages.RC_PORT),
    ("the emulated board's setting error for 94h", messages.bad_setting_line("QUIMBEL_EMULATED_94", "FF")),
    ("the emulated board's setting error for 102h", messages.bad_setting_line("QUIMBEL_EMULATED_102", "9F")),
]
# The check itself finds a message filled as the page once showed it.
filled = ["       path.  Where neither exists, it writes",
          "              quimbel:   no  Micro  Channel  bus:  the  kernel  shows  neither",
          "              /proc/mca/pos  nor  /sys/de\u2010",
          "              vices/mca0; no port was touched"]
if shown_whole(filled, messages.NO_MICRO_CHANNEL_BUS) or not shown_whole(
        ["   " + messages.NO_MICRO_CHANNEL_BUS.rstrip("\n")], messages.NO_MICRO_CHANNEL_BUS):
    failures.append("the check of a whole message is broken")
for what, message in quoted:
    if not shown_whole(rendered, message):
        failures.append(f"{what} is not shown whole, as written:\n  " + "\n  ".join(lines_of(message)))

# The caps on /etc/default/quimbel as the boot script says them, named by
# the page too: the page kept 1.1.0's after the script's were lowered.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../packaging/init.d")) as f:
    script = f.read()
caps = re.findall(r"larger than (\d+ bytes)\b", script) + re.findall(r"more than (\d+ lines)\b", script)
if len(caps) != 2:
    failures.append(f"the boot script says no single cap in bytes and in lines: {caps}")
elif "more than %s or %s" % tuple(caps) not in " ".join(" ".join(rendered).split()):
    failures.append("the page does not say the boot script's caps, more than %s or %s" % tuple(caps))

# A hyphen man put in at a line end, inside a path.
for line, following in zip(rendered, rendered[1:]):
    if line.endswith("\u2010") and "/" in line.split()[-1] + following.split()[0]:
        failures.append(f"a path is hyphenated: {line.strip()!r} / {following.strip()!r}")

with open(page, encoding="utf-8") as f:
    source = f.read().splitlines()
name_line = source.index(".SH NAME") + 2
lint = subprocess.run(["mandoc", "-Tlint", "-W", "all", page], env=env, capture_output=True, text=True)
notes = [l for l in (lint.stdout + lint.stderr).splitlines()
         if not re.match(r"mandoc: %s:%d:\d+: STYLE: input text line longer than 80 bytes: " %
                         (re.escape(page), name_line), l)]
if notes:
    failures.append("mandoc -Tlint notes more than the NAME line's length:\n" + "\n".join(notes))
groff = subprocess.run(["groff", "-man", "-ww", "-z", page], env=env, capture_output=True, text=True)
if groff.returncode != 0 or groff.stdout or groff.stderr:
    failures.append(f"groff -man -ww -z gave status {groff.returncode}:\n{groff.stdout}{groff.stderr}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
