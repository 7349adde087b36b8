#!/usr/bin/python3
"""QUIMBEL.COM against a reference of the test's own, over random and
mutated command tails on the CPU emulator: the split into words, the
conversion, the bytes written to handles 1 and 2, the errorlevel and the
port accesses must all agree. Stops after --count tails or --seconds,
whichever comes first; a failure prints the tail and the seed.

Usage: differential.py QUIMBEL.COM [--count N] [--seconds S] [--seed N]
"""
import argparse
import random
import re
import sys
import time

import dos_tails
import dos_machine as dm
from dos_text import USAGE, NO_MICRO_CHANNEL, confirmation

BLANKS = b" \t"
QUOTE = ord('"')


def words(tail):
    """Blanks and tabs separate; a quote opens or closes a stretch that
    keeps its blanks, and is itself dropped."""
    found = []
    current = None
    quoted = False
    for c in tail:
        if c in BLANKS and not quoted:
            if current is not None:
                found.append(bytes(current))
            current = None
            continue
        if current is None:
            current = bytearray()
        if c == QUOTE:
            quoted = not quoted
        else:
            current.append(c)
    if current is not None:
        found.append(bytes(current))
    return found


NUMBER = re.compile(rb"[ \t]*([-+]?)([0-9]*)")


def portno(tail):
    """The address the tail asks for, or None."""
    found = words(tail)
    if len(found) != 1:
        return None
    sign, digits = NUMBER.match(found[0]).groups()
    value = int(digits or b"0") * (-1 if sign == b"-" else 1)
    return value if value in (278, 378) else None


def expected(tail, bios, reads, write_result):
    """(handle 1, handle 2, errorlevel, accesses); output None where DOS
    did not take it all, and so it is not compared."""
    port = portno(tail)
    told = write_result == "all"
    if port is None:
        return USAGE if told else None, b"", 255, []
    if not dm.has_micro_channel(bios):
        return b"", NO_MICRO_CHANNEL if told else None, 1, []
    (setup1, setup2), pos2 = reads[0x94], reads[0x102]
    select = 0x5F if port == 278 else 0x3F
    accesses = [("in", 0x94, setup1), ("out", 0x94, setup1 & 0x7F),
                ("in", 0x102, pos2), ("out", 0x102, (pos2 | 0xE0) & select),
                ("in", 0x94, setup2), ("out", 0x94, setup2 | 0x80)]
    return confirmation(port) if told else None, b"", 0 if told else 2, accesses


# What tails are made of.
PIECES = [b" ", b"  ", b"\t", b'"', b'""', b"+", b"-", b"278", b"378", b"0", b"00", b"h", b"x",
          b"27", b"78", b"3", b"8", b"2"]


def random_byte(rng):
    kind = rng.random()
    if kind < 0.5:
        return bytes([rng.choice(b"0123456789")])
    if kind < 0.7:
        return bytes([rng.choice(b' \t"+-')])
    if kind < 0.85:
        return bytes([rng.choice([b for b in range(0x20) if b != 0x0D])])   # no CR: it ends the tail
    return bytes([rng.randrange(0x20, 0x100)])


def piece(rng):
    kind = rng.random()
    if kind < 0.65:
        return rng.choice(PIECES)
    if kind < 0.8:
        return b"0" * rng.randrange(1, 125) + rng.choice([b"278", b"378", b""])
    if kind < 0.9:
        return bytes(rng.choice(b"0123456789") for _ in range(rng.randrange(1, 20)))
    return random_byte(rng)


def mutate(rng, tail):
    tail = bytearray(tail)
    for _ in range(rng.randrange(1, 4)):
        at = rng.randrange(len(tail) + 1)
        kind = rng.random()
        if kind < 0.4:
            tail[at:at] = piece(rng)
        elif kind < 0.6 and tail:
            del tail[min(at, len(tail) - 1)]
        elif kind < 0.8 and tail:
            tail[min(at, len(tail) - 1)] = random_byte(rng)[0]
        else:
            tail[at:at] = tail[rng.randrange(len(tail) + 1):][:rng.randrange(1, 8)]
    return bytes(tail)


def near_address(rng):
    """One word that is, or nearly is, an address."""
    lead = b"".join(rng.choice([b" ", b"\t", b'"', b"+", b"-", b"0" * rng.randrange(1, 60)])
                    for _ in range(rng.randrange(0, 4)))
    rest = b"".join(piece(rng) for _ in range(rng.randrange(0, 3)))
    return rng.choice([b" ", b"\t", b"  "]) + lead + rng.choice([b"278", b"378"]) + rest


def make_tail(rng, seeds):
    kind = rng.random()
    if kind < 0.35:
        tail = near_address(rng)
    elif kind < 0.65:
        tail = b"".join(piece(rng) for _ in range(rng.randrange(0, 8)))
        if rng.random() < 0.7:
            tail = b" " + tail
    else:
        tail = mutate(rng, rng.choice(seeds))
    return tail[:dos_tails.TAIL_ROOM]


def make_bios(rng):
    if rng.random() < 0.8:
        return dm.Bios(False, 0, rng.randrange(0x100) | dm.MICRO_CHANNEL)
    carry, ah = rng.random() < 0.5, rng.choice([0, 0x86, None])
    # A success that leaves ES:BX as they were would make the answer depend
    # on whatever they point to: never given.
    feature = rng.choice([None, rng.randrange(0x100)]) if carry or ah != 0 else rng.randrange(0x100)
    return dm.Bios(carry, ah, feature)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("com")
    parser.add_argument("--count", type=int, default=100000)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(2 ** 32)
    print("seed %d (replay: --seed %d)" % (seed, seed))
    rng = random.Random(seed)

    with open(args.com, "rb") as f:
        machine = dm.Machine(f.read())
    seeds = [row.tail for row in dos_tails.load()]
    outcomes = {}
    started = time.monotonic()
    done = 0
    while done < args.count and time.monotonic() - started < args.seconds:
        for _ in range(min(100, args.count - done)):
            tail = make_tail(rng, seeds)
            bios = make_bios(rng)
            reads = {0x94: (rng.randrange(0x100), rng.randrange(0x100)), 0x102: rng.randrange(0x100)}
            write_result = rng.choice(["all"] * 18 + ["short", "error"])
            r = machine.run(tail, bios, reads, write_result)
            want_out, want_err, want_status, want_accesses = expected(tail, bios, reads, write_result)
            got = (bytes(r.output[1]) if want_out is not None else None,
                   bytes(r.output[2]) if want_err is not None else None, r.status, r.accesses)
            if r.faults or got != (want_out, want_err, want_status, want_accesses):
                print("differs on tail %r (%d bytes), %s, reads %s, writes %s" %
                      (tail, len(tail), bios, reads, write_result))
                print("  faults  %s" % r.faults)
                print("  program %r" % (got,))
                print("  wanted  %r" % ((want_out, want_err, want_status, want_accesses),))
                print("seed %d, after %d tails" % (seed, done))
                return 1
            outcomes[want_status] = outcomes.get(want_status, 0) + 1
            done += 1
    elapsed = time.monotonic() - started
    print("%d tails in %.1f s, %.0f a second; errorlevels %s" %
          (done, elapsed, done / elapsed, dict(sorted(outcomes.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
