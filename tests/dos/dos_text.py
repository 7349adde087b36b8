"""What QUIMBEL.COM writes under DOS: the tests' one copy of the messages
(tests/messages.h), every line end as CR LF."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import messages  # noqa: E402


def _dos(text):
    return text.replace("\n", "\r\n").encode("ascii")


USAGE = _dos(messages.USAGE)
NO_MICRO_CHANNEL = _dos(messages.NO_MICRO_CHANNEL)


def confirmation(portno):
    return _dos(messages.confirmation(portno))
