"""The messages the programs write, as tests/messages.h gives them to the
C++ tests, for the Python tests: one copy of every message."""
import ast
import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "messages.h")


def _message(source, name):
    # NAME = "..." "..." ; with C escapes that Python reads the same way
    m = re.search(r"\b%s\s*=\s*((?:\"(?:[^\"\\]|\\.)*\"\s*)+);" % name, source)
    if m is None:
        raise LookupError("%s: no message %s" % (HEADER, name))
    pieces = re.findall(r"\"(?:[^\"\\]|\\.)*\"", m.group(1))
    return "".join(ast.literal_eval(p) for p in pieces)


with open(HEADER) as _f:
    _SOURCE = _f.read()

# Each "\n" is one line end, as Linux writes it.
USAGE = _message(_SOURCE, "usage_text")
NO_MICRO_CHANNEL = _message(_SOURCE, "no_micro_channel_text")
CONFIRMATION_FORMAT = _message(_SOURCE, "confirmation_format")
NO_MICRO_CHANNEL_BUS = _message(_SOURCE, "no_micro_channel_bus_text")
REFUSAL_FORMAT = _message(_SOURCE, "refusal_format")
ROOT_ADVICE = _message(_SOURCE, "root_advice")
BAD_SETTING_FORMAT = _message(_SOURCE, "bad_setting_format")
NO_MCA0 = _message(_SOURCE, "no_mca0_text")
UNASKED_FORMAT = _message(_SOURCE, "unasked_format")
SECURELEVEL_FORMAT = _message(_SOURCE, "securelevel_format")
RC_PORT = _message(_SOURCE, "rc_port_text")


def confirmation(portno):
    return CONFIRMATION_FORMAT.replace("%d", "%d" % portno)


def refusal_line(reason, advised=False):
    text = REFUSAL_FORMAT.replace("%s", reason)
    return text[:-1] + ROOT_ADVICE + "\n" if advised else text


def unasked_line(reason, advised=False):
    return UNASKED_FORMAT.replace("%s", reason + (ROOT_ADVICE if advised else ""))


def securelevel_line(level):
    return SECURELEVEL_FORMAT.replace("%d", "%d" % level)


def bad_setting_line(name, power_on):
    return BAD_SETTING_FORMAT.replace("%s", name, 1).replace("%s", power_on, 1)
