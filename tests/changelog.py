"""The release's versions, dates and changes as packaging/changelog.in
writes them, newest entry first, read here on their own (not through
cmake/changelog.cmake or cmake/changes.cmake), for the tests that check
the downloads' times and the texts."""
import email.utils
import pathlib
import re

SOURCE = pathlib.Path(__file__).resolve().parents[1]
CHANGELOG = SOURCE / "packaging" / "changelog.in"


def changelog_entries(path=CHANGELOG):
    """(version, datetime) of each entry, newest first."""
    return [(version, date) for version, date, _ in changelog_changes(path)]


def release_time(path=CHANGELOG):
    """The top entry's time, seconds since 1970: every time in the downloads."""
    return int(changelog_entries(path)[0][1].timestamp())


def changelog_changes(path=CHANGELOG):
    """(version, datetime, [item, ...]) of each entry, newest first, each
    item's lines joined by single blanks."""
    entries, version, items = [], None, []
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        header = re.match(r"quimbel \(([^)]+)\) ", line)
        if header:
            version, items = header.group(1), []
        elif line.startswith("  * "):
            items.append(line[4:].split())
        elif line.startswith("    ") and items:
            items[-1] += line.split()
        elif line.startswith(" -- ") and version:
            date = email.utils.parsedate_to_datetime(line.split("  ", 1)[1])
            entries.append((version, date, [" ".join(words) for words in items]))
            version = None
    return entries
