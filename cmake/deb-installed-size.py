#!/usr/bin/python3
"""deb-installed-size.py DEB...: each package's Installed-Size as its files
make it, where cpack adds up the staged files and directories as the file
system sizes them (a directory 4 KiB on ext4, a few bytes on tmpfs), so
that a package staged on tmpfs was other bytes than one staged on disk.
Counted as dpkg-gencontrol counts a package's tree: each file its size in
KiB rounded up, each directory, the top one included, 1. Run by cpack
after it made the packages (cmake/deb-installed-size.cmake): the control
member of control.tar.gz is all that changes, and the control archive is
compressed anew whether the number changed or not, so the bytes never
depend on what cpack counted.
"""
import io
import re
import struct
import sys
import tarfile
import zlib

BLOCK = 512


def ar_members(data, name):
    """The members of the ar archive DATA: [header, body]."""
    if not data.startswith(b"!<arch>\n"):
        sys.exit(f"quimbel: {name} is not an ar archive")
    members = []
    position = 8
    while position < len(data):
        header = data[position:position + 60]
        size = int(header[48:58])
        members.append([header, data[position + 60:position + 60 + size]])
        position += 60 + size + size % 2
    return members


def installed_size(data_tar):
    size = 1
    with tarfile.open(fileobj=io.BytesIO(data_tar)) as archive:
        for info in archive:
            if info.name not in (".", "./"):
                size += -(-info.size // 1024) if info.isfile() else 1
    return size


def with_control(control_tar, size, name):
    """CONTROL_TAR with the control member's Installed-Size set to SIZE,
    every other byte of every header as cpack wrote it."""
    out = bytearray()
    position = 0
    while control_tar[position:position + BLOCK].strip(b"\0"):
        header = bytearray(control_tar[position:position + BLOCK])
        length = int(header[124:136].strip(b"\0 "), 8)
        body = control_tar[position + BLOCK:position + BLOCK + length]
        position += BLOCK + -(-length // BLOCK) * BLOCK
        if header[:100].rstrip(b"\0") in (b"./control", b"control"):
            text, count = re.subn(rb"(?m)^Installed-Size: .*$", b"Installed-Size: %d" % size, body)
            if count != 1:
                sys.exit(f"quimbel: {name}'s control has no Installed-Size")
            body = text
            header[124:136] = b"%011o\0" % len(body)
            header[148:156] = b" " * 8
            header[148:156] = b"%06o\0 " % sum(header)
        out += header + body + b"\0" * (-len(body) % BLOCK)
    out += b"\0" * (2 * BLOCK)
    return bytes(out + b"\0" * (-len(out) % (20 * BLOCK)))


def gzip(data):
    """One gzip member, no name and no time, as cpack writes its own."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    body = compressor.compress(data) + compressor.flush()
    return b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03" + body + struct.pack("<II", zlib.crc32(data), len(data))


def main():
    for name in sys.argv[1:]:
        with open(name, "rb") as file:
            members = ar_members(file.read(), name)
        bodies = {header[:16].rstrip(b" /"): body for header, body in members}
        if b"control.tar.gz" not in bodies or b"data.tar.gz" not in bodies:
            sys.exit(f"quimbel: {name} has no control.tar.gz and data.tar.gz")
        size = installed_size(zlib.decompress(bodies[b"data.tar.gz"], wbits=31))
        control = gzip(with_control(zlib.decompress(bodies[b"control.tar.gz"], wbits=31), size, name))
        out = bytearray(b"!<arch>\n")
        for header, body in members:
            if header[:16].rstrip(b" /") == b"control.tar.gz":
                header = header[:48] + b"%-10d" % len(control) + header[58:]
                body = control
            out += header + body + b"\n" * (len(body) % 2)
        with open(name, "wb") as file:
            file.write(out)


if __name__ == "__main__":
    main()
