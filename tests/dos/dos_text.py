"""What QUIMBEL.COM writes under DOS, every line end as CR LF, taken from
the messages the Linux tests expect (tests/messages.h)."""
import ast
import os
import re

_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "messages.h")


def _message(source, name):
    # NAME = "..." "..." ; with C escapes that Python reads the same way
    m = re.search(r"\b%s\s*=\s*((?:\"(?:[^\"\\]|\\.)*\"\s*)+);" % name, source)
    if m is None:
        raise LookupError("%s: no message %s" % (_HEADER, name))
    pieces = re.findall(r"\"(?:[^\"\\]|\\.)*\"", m.group(1))
    text = "".join(ast.literal_eval(p) for p in pieces)
    return text.replace("\n", "\r\n").encode("ascii")


with open(_HEADER) as _f:
    _SOURCE = _f.read()

USAGE = _message(_SOURCE, "usage_text")
NO_MICRO_CHANNEL = _message(_SOURCE, "no_micro_channel_text")
_CONFIRMATION = _message(_SOURCE, "confirmation_format")


def confirmation(portno):
    return _CONFIRMATION.replace(b"%d", b"%d" % portno)
