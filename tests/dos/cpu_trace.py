#!/usr/bin/python3
"""QUIMBEL.COM on the unicorn CPU emulator, which reports every in, out and
int instruction and, decoded by capstone, every instruction it executes:
the six port accesses and their bytes with interrupts off, none on a
rejected command line or without Micro Channel, the bytes written to
handles 1 and 2, the errorlevels, and 8086 code alone.

Usage: cpu_trace.py QUIMBEL.COM
"""
import sys
import unittest

import dos_tails
import dos_machine as dm
from dos_text import USAGE, NO_MICRO_CHANNEL, confirmation

MACHINE = None
NO_MICRO_CHANNEL_BIOSES = {
    "no function C0h": dm.NO_FUNCTION_BIOS,
    "feature bit clear": dm.ISA_TABLE_BIOS,
    "AH left as it was": dm.AH_LEFT_BIOS,
    "carry set with a table": dm.CARRY_WITH_TABLE_BIOS,
}
ACCESS_ORDER = [("in", 0x94), ("out", 0x94), ("in", 0x102), ("out", 0x102), ("in", 0x94), ("out", 0x94)]


def board_log(setup_reads, pos2_read, pos2_written, setup_written):
    return [("in", 0x94, setup_reads[0]), ("out", 0x94, setup_written[0]),
            ("in", 0x102, pos2_read), ("out", 0x102, pos2_written),
            ("in", 0x94, setup_reads[1]), ("out", 0x94, setup_written[1])]


class Case(unittest.TestCase):
    def run_com(self, tail, **how):
        r = MACHINE.run(tail, **how)
        self.assertEqual(r.faults, [])
        self.assertEqual(r.later_instructions[:5], [])
        return r

    def assert_set(self, r, portno):
        self.assertEqual([a[:2] for a in r.accesses], ACCESS_ORDER)
        self.assertEqual(r.interrupts_off, [True] * 6)
        # The configuration asked first, and interrupts back on for the output.
        self.assertEqual(r.events[0], ("int15",))
        self.assertEqual(r.events.count(("int15",)), 1)
        self.assertEqual(bytes(r.output[1]), confirmation(portno))
        self.assertEqual(bytes(r.output[2]), b"")
        self.assertEqual(r.status, 0)

    def assert_usage(self, r):
        self.assertEqual(r.accesses, [])
        self.assertNotIn(("int15",), r.events)
        self.assertEqual(bytes(r.output[1]), USAGE)
        self.assertEqual(bytes(r.output[2]), b"")
        self.assertEqual(r.status, 255)

    def assert_refused(self, r):
        self.assertEqual(r.accesses, [])
        self.assertEqual(r.events[0], ("int15",))
        self.assertEqual(bytes(r.output[1]), b"")
        self.assertEqual(bytes(r.output[2]), NO_MICRO_CHANNEL)
        self.assertEqual(r.status, 1)


class Table(Case):
    """Every row of the command-line table that reaches DOS."""

    def test_rows_with_micro_channel(self):
        for row in dos_tails.load():
            with self.subTest(row=row.name, tail=row.tail):
                r = self.run_com(row.tail)
                if row.portno is None:
                    self.assert_usage(r)
                else:
                    self.assert_set(r, row.portno)

    def test_rows_without_micro_channel(self):
        for row in dos_tails.load():
            for what, bios in NO_MICRO_CHANNEL_BIOSES.items():
                with self.subTest(row=row.name, bios=what):
                    r = self.run_com(row.tail, bios=bios)
                    if row.portno is None:
                        self.assert_usage(r)
                    else:
                        self.assert_refused(r)


class Board(Case):
    def test_six_accesses_with_their_bytes(self):
        # (94h reads, 102h reads, portno, byte to 102h, bytes to 94h); the
        # second read of 94h is its own.
        cases = [
            ((0xFF, 0xFF), 0x9A, 278, 0x5A, (0x7F, 0xFF)),
            ((0xFF, 0xFF), 0x9A, 378, 0x3A, (0x7F, 0xFF)),
            ((0xFF, 0xFF), 0x00, 278, 0x40, (0x7F, 0xFF)),
            ((0xFF, 0xFF), 0x00, 378, 0x20, (0x7F, 0xFF)),
            ((0x7F, 0x7F), 0xFF, 278, 0x5F, (0x7F, 0xFF)),
            ((0x00, 0x00), 0xFF, 378, 0x3F, (0x00, 0x80)),
            ((0x5A, 0x5A), 0xC3, 378, 0x23, (0x5A, 0xDA)),
            ((0x5A, 0x12), 0xC3, 378, 0x23, (0x5A, 0x92)),
            ((0xA5, 0x1C), 0x1C, 278, 0x5C, (0x25, 0x9C)),
        ]
        for setup, pos2, portno, pos2_written, setup_written in cases:
            reads = {0x94: setup, 0x102: pos2}
            with self.subTest(reads=reads, portno=portno):
                r = self.run_com(b" %d" % portno, reads=reads)
                self.assertEqual(r.accesses, board_log(setup, pos2, pos2_written, setup_written))
                self.assert_set(r, portno)

    def test_feature_byte_other_bits_do_not_matter(self):
        for feature in (0x02, 0xFF):
            with self.subTest(feature=feature):
                self.assert_set(self.run_com(b" 378", bios=dm.Bios(False, 0, feature)), 378)
        for feature in (0x00, 0xFD):
            with self.subTest(feature=feature):
                self.assert_refused(self.run_com(b" 378", bios=dm.Bios(False, 0, feature)))


class FailedWrites(Case):
    def test_confirmation_not_taken_in_full_gives_2(self):
        for write_result in ("short", "error"):
            for portno in (278, 378):
                with self.subTest(write_result=write_result, portno=portno):
                    r = self.run_com(b" %d" % portno, write_result=write_result)
                    self.assertEqual([a[:2] for a in r.accesses], ACCESS_ORDER)
                    self.assertEqual(r.status, 2)

    def test_usage_status_stays_255(self):
        for write_result in ("short", "error"):
            with self.subTest(write_result=write_result):
                r = self.run_com(b"", write_result=write_result)
                self.assertEqual(r.accesses, [])
                self.assertEqual(r.status, 255)

    def test_refusal_status_stays_1(self):
        for write_result in ("short", "error"):
            with self.subTest(write_result=write_result):
                r = self.run_com(b" 278", bios=dm.NO_FUNCTION_BIOS, write_result=write_result)
                self.assertEqual(r.accesses, [])
                self.assertEqual(r.status, 1)


class Check8086(unittest.TestCase):
    """The 8086 check itself, on small images of known code."""

    EXIT = b"\xb8\x00\x4c\xcd\x21"   # mov ax,4C00h; int 21h

    def later(self, code):
        r = dm.Machine(code + self.EXIT, check_8086=True).run(b"")
        self.assertEqual(r.faults, [])
        self.assertEqual(r.status, 0)
        return r.later_instructions

    def test_later_instructions_are_caught(self):
        fixtures = {
            "push imm8": b"\x6a\x05\x58",             # push 5; pop ax
            "push imm16": b"\x68\x34\x12\x58",        # push 1234h; pop ax
            "pusha": b"\x60\x61",                     # pusha; popa
            "shift by imm8": b"\xc1\xe0\x03",         # shl ax,3
            "imul imm8": b"\x6b\xc0\x03",             # imul ax,ax,3
            "enter": b"\xc8\x04\x00\x00\xc9",         # enter 4,0; leave
            "two-byte opcode": b"\x0f\xb6\xc0",       # movzx ax,al
            "operand size": b"\x66\x40",              # inc eax
            "address size": b"\x67\x8d\x00",          # lea ax,[eax]
            "fs:": b"\x64\x90",                       # fs: nop
        }
        for why, code in fixtures.items():
            with self.subTest(why=why):
                found = self.later(code)
                self.assertTrue(found and why in found[0], found)

    def test_8086_code_passes(self):
        # push ax; pop ax; shl ax,1; mov cl,3; shl ax,cl; cld; lodsb
        self.assertEqual(self.later(b"\x50\x58\xd1\xe0\xb1\x03\xd3\xe0\xfc\xac"), [])


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        MACHINE = dm.Machine(f.read(), check_8086=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
