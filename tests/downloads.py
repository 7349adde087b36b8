"""dist/downloads.list, what each download holds, as the tests read it."""
import pathlib

LIST = pathlib.Path(__file__).resolve().parents[1] / "dist" / "downloads.list"


def members(where):
    """(mode, path) for each line of the list given to WHERE, in its order."""
    found = []
    for line in LIST.read_text().splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[0] == where:
            found.append((fields[1], fields[2]))
    return found


def octal(mode):
    """-rwxr-xr-x as 0o755."""
    value = 0
    for bit in mode[1:]:
        value = value << 1 | (bit != "-")
    return value
