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


def difference(has, want):
    """Where HAS first differs from WANT, for a failure's line."""
    same = next((i for i, (a, b) in enumerate(zip(has, want)) if a != b), min(len(has), len(want)))
    sizes = f"{len(has)} bytes, want {len(want)}"
    if same == min(len(has), len(want)):
        return f"{sizes}, alike up to the end of the shorter at offset {same}"
    where = f"first differs at offset {same} ({same:X}h): {has[same]:02X}h, want {want[same]:02X}h"
    return where if len(has) == len(want) else f"{sizes}; {where}"
