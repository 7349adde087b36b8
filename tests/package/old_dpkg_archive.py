#!/usr/bin/python3
"""The .deb read as bytes, for what the oldest dpkg a PS/2's Debian has
(1.4, 1996) needs of it, where today's dpkg would forgive more:

- an ar archive of debian-binary ("2.0"), control.tar.gz and data.tar.gz,
  in that order, each name padded with blanks and without GNU ar's
  trailing slash;
- in both tar members, headers of type 0 (file), 2 (symlink) or 5
  (directory) only: no pax header (x, g) and no GNU long-name record (L,
  K), so every name fits the 100-byte field;
- every directory named with its trailing slash (the old reader cuts the
  last character), and listed after its parent;
- no symlink before its target (a dpkg before 1.4.0.25 chowns through it);
- control.tar.gz: plain files at its top (./control and the like, which
  dpkg unpacks into one directory and reads by name), control among them;
  each maintainer script executable and run by /bin/sh; conffiles, one
  absolute path a line, each a plain file of data.tar.gz.

Usage: old_dpkg_archive.py DEB
"""
import gzip
import io
import posixpath
import sys
import tarfile

MEMBERS = ["debian-binary", "control.tar.gz", "data.tar.gz"]
TYPES = {b"0": "file", b"2": "symlink", b"5": "directory"}
BLOCK = 512


def ar_members(data, failures):
    """The members of an ar archive, in order, as (name field, contents)."""
    if not data.startswith(b"!<arch>\n"):
        failures.append("not an ar archive: it begins %r" % data[:8])
        return []
    members = []
    offset = 8
    while offset < len(data):
        header = data[offset:offset + 60]
        if len(header) < 60 or header[58:60] != b"`\n":
            failures.append("ar header at byte %d is cut or has no `\\n end: %r" % (offset, header))
            return members
        name, size = header[:16], header[48:58]
        for label, field in (("date", header[16:28]), ("owner", header[28:34]), ("group", header[34:40]),
                             ("mode", header[40:48]), ("size", size)):
            if not field.strip() or field.strip(b"0123456789 ") or field != field.strip().ljust(len(field)):
                failures.append("ar member %r: %s field %r is not a left-aligned number" % (name, label, field))
        length = int(size) if size.strip().isdigit() else 0
        start = offset + 60
        members.append((name, data[start:start + length]))
        offset = start + length
        if length % 2:
            if data[offset:offset + 1] != b"\n":
                failures.append("ar member %r is not padded to an even length with a newline" % name)
            offset += 1
    return members


def tar_headers(name, data, failures):
    """Every header block of an uncompressed tar, as tarfile reads one block
    by itself (no pax or GNU record is merged into the next), with the raw
    type, name and link fields."""
    headers = []
    offset = 0
    while True:
        block = data[offset:offset + BLOCK]
        if len(block) < BLOCK:
            failures.append("%s ends without the two zero blocks" % name)
            return headers
        if block == bytes(BLOCK):
            if data[offset + BLOCK:offset + 2 * BLOCK] != bytes(BLOCK):
                failures.append("%s: one zero block, then more" % name)
            return headers
        try:
            info = tarfile.TarInfo.frombuf(block, "utf-8", "surrogateescape")
        except tarfile.HeaderError as error:
            failures.append("%s: header at byte %d: %s" % (name, offset, error))
            return headers
        headers.append((info, block[156:157], block[0:100], block[157:257], block[257:265], block[345:500]))
        offset += BLOCK + (info.size + BLOCK - 1) // BLOCK * BLOCK


def check_tar(member, data, failures):
    """The points of the docstring, for one tar member: what it holds (each
    name, a directory with its slash, and its kind) and its bytes, or None."""
    if data[:3] != b"\x1f\x8b\x08":
        failures.append("%s is not gzip (deflate) data" % member)
        return None
    try:
        tar = gzip.decompress(data)
    except (OSError, EOFError) as error:
        failures.append("%s does not decompress: %s" % (member, error))
        return None
    seen = {}  # name (directories with their slash) -> kind
    for info, kind, name_field, link_field, magic, prefix in tar_headers(member, tar, failures):
        name = name_field.split(b"\0")[0].decode("utf-8", "replace")
        if kind not in TYPES:
            failures.append("%s: %s has tar type %r (want 0, 2 or 5 alone)" % (member, name, kind))
            continue
        if b"\0" not in name_field:
            failures.append("%s: the name %s fills the 100-byte field" % (member, name))
        if magic == b"ustar\x0000" and prefix.strip(b"\0"):
            failures.append("%s: %s is split into ustar's prefix field" % (member, name))
        if kind == b"5" and not name.endswith("/"):
            failures.append("%s: directory %s is named without its trailing /" % (member, name))
        if kind != b"5" and name.endswith("/"):
            failures.append("%s: %s ends in / but is a %s" % (member, name, TYPES[kind]))
        path = name.rstrip("/")
        parent = posixpath.dirname(path)
        if parent not in ("", ".") and seen.get(parent + "/") != "directory":
            failures.append("%s: %s comes before its directory %s/" % (member, name, parent))
        if kind == b"2":
            if b"\0" not in link_field:
                failures.append("%s: the target of %s fills the 100-byte field" % (member, name))
            target = info.linkname
            if target.startswith("/"):
                target = "." + target
            else:
                target = posixpath.normpath(posixpath.join(parent, target))
                if not target.startswith("./"):
                    target = "./" + target
            if target not in seen and target + "/" not in seen:
                failures.append("%s: symlink %s comes before its target %s" % (member, name, info.linkname))
        elif link_field.strip(b"\0"):
            failures.append("%s: %s %s has a link name" % (member, TYPES[kind], name))
        if name in seen:
            failures.append("%s: %s is there twice" % (member, name))
        seen[name] = TYPES[kind]
    if not seen:
        failures.append("%s holds nothing" % member)
    return seen, tar


CONTROL = {"control", "md5sums", "conffiles", "preinst", "postinst", "prerm", "postrm"}
SCRIPTS = {"preinst", "postinst", "prerm", "postrm"}


def check_control(tar, data_seen, failures):
    """The control members as dpkg reads them once unpacked: by name, from
    one directory."""
    found = {}
    with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
        for info in archive.getmembers():
            name = info.name[2:] if info.name.startswith("./") else info.name
            if not info.isfile() or "/" in name or name not in CONTROL:
                failures.append("control.tar.gz: %s is not one of dpkg's plain files at its top (%s)"
                                % (info.name, ", ".join(sorted(CONTROL))))
                continue
            found[name] = (info.mode, archive.extractfile(info).read())
    if "control" not in found:
        failures.append("control.tar.gz has no control file")
    for name in SCRIPTS & set(found):
        mode, text = found[name]
        if mode & 0o777 != 0o755:
            failures.append("control.tar.gz: %s has mode %o (want 755)" % (name, mode & 0o777))
        if not text.startswith(b"#!/bin/sh\n"):
            failures.append("control.tar.gz: %s does not begin with #!/bin/sh" % name)
    if "conffiles" in found:
        text = found["conffiles"][1]
        if not text.endswith(b"\n"):
            failures.append("conffiles does not end with a line end")
        for line in text.decode("utf-8", "replace").splitlines():
            if not line.startswith("/") or line != line.strip():
                failures.append("conffiles: %r is not an absolute path alone" % line)
            elif data_seen.get("." + line) != "file":
                failures.append("conffiles: %s is not a plain file of data.tar.gz" % line)


def main():
    with open(sys.argv[1], "rb") as f:
        deb = f.read()
    failures = []
    members = ar_members(deb, failures)
    fields = [field for field, _ in members]
    want = [name.encode().ljust(16) for name in MEMBERS]
    if fields != want:
        failures.append("ar members %r (want %r: in that order, padded with blanks)" % (fields, want))
    tars = {}
    for field, contents in members:
        name = field.decode("ascii", "replace").rstrip()
        if name == "debian-binary":
            if contents != b"2.0\n":
                failures.append("debian-binary holds %r (want '2.0\\n')" % contents)
        elif name in MEMBERS:
            tars[name] = check_tar(name, contents, failures)
    if tars.get("control.tar.gz") and tars.get("data.tar.gz"):
        check_control(tars["control.tar.gz"][1], tars["data.tar.gz"][0], failures)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
