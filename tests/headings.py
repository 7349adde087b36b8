"""Plain-text headings as the READMEs write them: a title line with a line
of = or - under it, which must be as long as the title."""
import re

UNDERLINE = re.compile(r"^(=+|-+)$")


def underline_faults(name, text):
    """One line for each heading whose underline is not its title's length."""
    lines = text.splitlines()
    return [f"{name}: the underline of {title!r} is {len(rule)} long, the title {len(title)}"
            for title, rule in zip(lines, lines[1:])
            if title.strip() and not title.startswith(" ") and UNDERLINE.match(rule) and len(rule) != len(title)]
