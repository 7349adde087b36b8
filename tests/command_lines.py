"""The table of command lines (tests/command_lines.txt) for the Python
tests: every row with its fields unescaped."""
import collections
import os
import re

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "command_lines.txt")

ESCAPES = {"s": " ", "t": "\t", "n": "\n", "r": "\r", "f": "\f", "v": "\v",
           "\\": "\\", "e": "", "{": "{"}

# name, portno (None: rejected), where (all, linux, dos, psp), fields,
# and the row's place in the file for messages
Row = collections.namedtuple("Row", "name portno where fields place")


def unescape(field, place):
    out = []
    i = 0
    while i < len(field):
        c = field[i]
        if c == "\\":
            if field[i + 1:i + 2] not in ESCAPES:
                raise ValueError("%s: bad escape in %r" % (place, field))
            out.append(ESCAPES[field[i + 1]])
            i += 2
        elif c == "{":
            m = re.match(r"\{([^{}]*)\*([0-9]+)\}", field[i:])
            if m is None:
                raise ValueError("%s: bad repeat in %r" % (place, field))
            out.append(unescape(m.group(1), place) * int(m.group(2)))
            i += m.end()
        else:
            out.append(c)
            i += 1
    return "".join(out)


def rows():
    """Every row, in table order."""
    found = []
    with open(TABLE, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            if line.strip() == "" or line.startswith("#"):
                continue
            place = "%s:%d" % (TABLE, number)
            name, outcome, where, *fields = line.split()
            if outcome not in ("usage", "278", "378") or where not in ("all", "linux", "dos", "psp"):
                raise ValueError("%s: bad row" % place)
            found.append(Row(name, None if outcome == "usage" else int(outcome), where,
                             [unescape(f, place) for f in fields], place))
    return found


def linux_rows():
    """The rows a Linux program runs: their fields are its arguments."""
    return [row for row in rows() if row.where in ("all", "linux")]
