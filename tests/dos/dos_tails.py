"""The table of command lines (tests/command_lines.txt) as the DOS tests
see it: each row's command tail and the address it must give."""
import collections
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import command_lines as table  # noqa: E402

TAIL_ROOM = 126   # 81h-FEh; the carriage return closes it at FFh at the latest

# name, portno (None: rejected), where, tail (bytes)
Row = collections.namedtuple("Row", "name portno where tail")


def tail_from_words(words):
    """The tail COMMAND.COM would pass for these words."""
    def quoted(w):
        return '"%s"' % w if w == "" or " " in w or "\t" in w else w
    return "".join(" " + quoted(w) for w in words)


def load():
    """Every row that reaches DOS, in table order."""
    rows = []
    for row in table.rows():
        if row.where == "linux":
            continue
        if row.where == "all":
            if any('"' in w for w in row.fields):
                raise ValueError("%s: a double quote cannot reach a DOS program" % row.place)
            tail = tail_from_words(row.fields)
        elif len(row.fields) == 1:
            tail = row.fields[0]
        else:
            raise ValueError("%s: a DOS row gives one field, the tail" % row.place)
        if len(tail) > TAIL_ROOM or any(ord(c) < 0x20 and c != "\t" for c in tail):
            raise ValueError("%s: no DOS tail: mark the row linux" % row.place)
        rows.append(Row(row.name, row.portno, row.where, tail.encode("ascii")))
    return rows
