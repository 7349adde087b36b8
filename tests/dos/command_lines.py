"""The table of command lines (tests/command_lines.txt) as the DOS tests
see it: each row's command tail and the address it must give."""
import collections
import os
import re

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "command_lines.txt")
TAIL_ROOM = 126   # 81h-FEh; the carriage return closes it at FFh at the latest

ESCAPES = {"s": " ", "t": "\t", "n": "\n", "r": "\r", "f": "\f", "v": "\v",
           "\\": "\\", "e": "", "{": "{"}

# name, portno (None: rejected), where, tail (bytes)
Row = collections.namedtuple("Row", "name portno where tail")


def unescape(field, where):
    out = []
    i = 0
    while i < len(field):
        c = field[i]
        if c == "\\":
            if field[i + 1:i + 2] not in ESCAPES:
                raise ValueError("%s: bad escape in %r" % (where, field))
            out.append(ESCAPES[field[i + 1]])
            i += 2
        elif c == "{":
            m = re.match(r"\{([^{}]*)\*([0-9]+)\}", field[i:])
            if m is None:
                raise ValueError("%s: bad repeat in %r" % (where, field))
            out.append(unescape(m.group(1), where) * int(m.group(2)))
            i += m.end()
        else:
            out.append(c)
            i += 1
    return "".join(out)


def tail_from_words(words):
    """The tail COMMAND.COM would pass for these words."""
    def quoted(w):
        return '"%s"' % w if w == "" or " " in w or "\t" in w else w
    return "".join(" " + quoted(w) for w in words)


def load():
    """Every row that reaches DOS, in table order."""
    rows = []
    with open(TABLE, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            if line.strip() == "" or line.startswith("#"):
                continue
            where = "%s:%d" % (TABLE, number)
            name, outcome, kind, *fields = line.split()
            if outcome not in ("usage", "278", "378") or kind not in ("all", "linux", "dos", "psp"):
                raise ValueError("%s: bad row" % where)
            fields = [unescape(f, where) for f in fields]
            if kind == "linux":
                continue
            if kind == "all":
                if any('"' in w for w in fields):
                    raise ValueError("%s: a double quote cannot reach a DOS program" % where)
                tail = tail_from_words(fields)
            elif len(fields) == 1:
                tail = fields[0]
            else:
                raise ValueError("%s: a DOS row gives one field, the tail" % where)
            if len(tail) > TAIL_ROOM or any(ord(c) < 0x20 and c != "\t" for c in tail):
                raise ValueError("%s: no DOS tail: mark the row linux" % where)
            rows.append(Row(name, None if outcome == "usage" else int(outcome), kind,
                            tail.encode("ascii")))
    return rows
