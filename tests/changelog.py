"""The release's versions and dates as the sources write them, read here on
their own (not through cmake/changelog.cmake), for the tests that check the
downloads' times and the texts: packaging/changelog.in, newest entry first,
and CHANGES, the list of changes each download holds."""
import email.utils
import pathlib
import re

SOURCE = pathlib.Path(__file__).resolve().parents[1]
CHANGELOG = SOURCE / "packaging" / "changelog.in"
CHANGES = SOURCE / "CHANGES"


def changelog_entries(path=CHANGELOG):
    """(version, datetime) of each entry, newest first."""
    entries, version = [], None
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        header = re.match(r"quimbel \(([^)]+)\) ", line)
        if header:
            version = header.group(1)
        elif line.startswith(" -- ") and version:
            date = email.utils.parsedate_to_datetime(line.split("  ", 1)[1])
            entries.append((version, date))
            version = None
    return entries


def release_time(path=CHANGELOG):
    """The top entry's time, seconds since 1970: every time in the downloads."""
    return int(changelog_entries(path)[0][1].timestamp())


def changes_entries(path=CHANGES):
    """(version, date) of each release CHANGES lists, in its order, from
    headings such as '1.0.1, 24 December 2026'."""
    found = re.findall(r"^(\d+(?:\.\d+)+), (\d{1,2} [A-Z][a-z]+ \d{4})\n-+$",
                       pathlib.Path(path).read_text(encoding="ascii"), re.M)
    return found
