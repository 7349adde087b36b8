#!/usr/bin/python3
"""QUIMBEL.COM on the unicorn CPU emulator, which reports every in, out and
int instruction: the six port accesses and their bytes, none on a rejected
command line, and the bytes written to handle 1.

Usage: cpu_trace.py QUIMBEL.COM
"""
import sys
import unittest

from unicorn import Uc, UcError, UC_ARCH_X86, UC_MODE_16, UC_HOOK_INSN, UC_HOOK_INTR
from unicorn import x86_const as x86

from dos_text import USAGE, confirmation

COM_PATH = None

SEGMENT = 0x1000           # where the .COM is loaded, as DOS might
BASE = SEGMENT * 16
STALE_BYTE = 0xA5          # what an earlier program left in memory
STEP_LIMIT = 200000        # far beyond any run of the program
IN_AL_DX = 0xEC            # the only forms allowed: byte-wide, port in DX
OUT_DX_AL = 0xEE
CARRY = 0x0001
DIRECTION = 0x0400


class Run:
    """One run of the image: the port accesses, the bytes written, the status."""

    def __init__(self, tail, reads, write_result):
        self.accesses = []
        self.output = bytearray()
        self.status = None
        self.faults = []
        self.reads = reads
        self.write_result = write_result

        uc = Uc(UC_ARCH_X86, UC_MODE_16)
        # The one segment alone: any access outside it stops the run.
        uc.mem_map(BASE, 0x10000)
        uc.mem_write(BASE, bytes([STALE_BYTE]) * 0x10000)
        psp = bytearray([STALE_BYTE]) * 0x100
        psp[0:2] = b"\xcd\x20"
        psp[0x80] = len(tail)
        psp[0x81:0x81 + len(tail) + 1] = tail + b"\r"
        uc.mem_write(BASE, bytes(psp))
        with open(COM_PATH, "rb") as f:
            uc.mem_write(BASE + 0x100, f.read())

        for reg in (x86.UC_X86_REG_CS, x86.UC_X86_REG_DS, x86.UC_X86_REG_ES, x86.UC_X86_REG_SS):
            uc.reg_write(reg, SEGMENT)
        # What the start-up must not rely on: a stale upper half of ESP and
        # the direction flag set.
        uc.reg_write(x86.UC_X86_REG_ESP, 0x5A5AFFFE)
        uc.reg_write(x86.UC_X86_REG_EFLAGS, 0x0002 | DIRECTION)
        for reg in (x86.UC_X86_REG_EAX, x86.UC_X86_REG_EBX, x86.UC_X86_REG_ECX, x86.UC_X86_REG_EDX,
                    x86.UC_X86_REG_ESI, x86.UC_X86_REG_EDI, x86.UC_X86_REG_EBP):
            uc.reg_write(reg, 0xA5A5A5A5)

        uc.hook_add(UC_HOOK_INSN, self.port_in, None, 1, 0, x86.UC_X86_INS_IN)
        uc.hook_add(UC_HOOK_INSN, self.port_out, None, 1, 0, x86.UC_X86_INS_OUT)
        uc.hook_add(UC_HOOK_INTR, self.interrupt)
        try:
            uc.emu_start(BASE + 0x100, 0, count=STEP_LIMIT)
        except UcError as e:
            self.faults.append("CPU fault: %s at %04X" % (e, uc.reg_read(x86.UC_X86_REG_IP)))
        if self.status is None and not self.faults:
            self.faults.append("no INT 21h function 4Ch within %d instructions" % STEP_LIMIT)

    def opcode(self, uc):
        return uc.mem_read(BASE + uc.reg_read(x86.UC_X86_REG_IP), 1)[0]

    def port_in(self, uc, port, size, _):
        if self.opcode(uc) != IN_AL_DX:
            self.faults.append("in from %Xh by opcode %02Xh" % (port, self.opcode(uc)))
        value = self.reads.get(port, 0xFF)
        self.accesses.append(("in", port, value))
        return value

    def port_out(self, uc, port, size, value, _):
        if self.opcode(uc) != OUT_DX_AL:
            self.faults.append("out to %Xh by opcode %02Xh" % (port, self.opcode(uc)))
        self.accesses.append(("out", port, value))

    def interrupt(self, uc, number, _):
        ax = uc.reg_read(x86.UC_X86_REG_AX)
        if number != 0x21 or ax >> 8 not in (0x40, 0x4C):
            self.faults.append("INT %02Xh with AX %04Xh" % (number, ax))
            uc.emu_stop()
            return
        if ax >> 8 == 0x4C:
            self.status = ax & 0xFF
            uc.emu_stop()
            return

        handle = uc.reg_read(x86.UC_X86_REG_BX)
        count = uc.reg_read(x86.UC_X86_REG_CX)
        offset = uc.reg_read(x86.UC_X86_REG_DX)
        if handle != 1 or uc.reg_read(x86.UC_X86_REG_DS) != SEGMENT or count == 0:
            self.faults.append("write of %d bytes to handle %d" % (count, handle))
        flags = uc.reg_read(x86.UC_X86_REG_EFLAGS)
        if self.write_result == "error":
            # Access denied, nothing written.
            uc.reg_write(x86.UC_X86_REG_AX, 5)
            uc.reg_write(x86.UC_X86_REG_EFLAGS, flags | CARRY)
            return
        taken = count if self.write_result == "all" else count - 1
        self.output += uc.mem_read(BASE + offset, taken)
        uc.reg_write(x86.UC_X86_REG_AX, taken)
        uc.reg_write(x86.UC_X86_REG_EFLAGS, flags & ~CARRY)


def run(tail, reads=None, write_result="all"):
    return Run(tail, reads or {0x94: 0xFF, 0x102: 0x9A}, write_result)


def board_log(reads, pos2_written, setup_written):
    return [("in", 0x94, reads[0x94]), ("out", 0x94, setup_written[0]),
            ("in", 0x102, reads[0x102]), ("out", 0x102, pos2_written),
            ("in", 0x94, reads[0x94]), ("out", 0x94, setup_written[1])]


class Accepted(unittest.TestCase):
    def test_six_accesses_with_their_bytes(self):
        # (94h reads, 102h reads, portno, byte to 102h, bytes to 94h)
        cases = [
            (0xFF, 0x9A, 278, 0x5A, (0x7F, 0xFF)),
            (0xFF, 0x9A, 378, 0x3A, (0x7F, 0xFF)),
            (0xFF, 0x00, 278, 0x40, (0x7F, 0xFF)),
            (0xFF, 0x00, 378, 0x20, (0x7F, 0xFF)),
            (0x7F, 0xFF, 278, 0x5F, (0x7F, 0xFF)),
            (0x00, 0xFF, 378, 0x3F, (0x00, 0x80)),
            (0x5A, 0xC3, 378, 0x23, (0x5A, 0xDA)),
        ]
        for setup, pos2, portno, pos2_written, setup_written in cases:
            reads = {0x94: setup, 0x102: pos2}
            with self.subTest(reads=reads, portno=portno):
                r = run(b" %d" % portno, reads)
                self.assertEqual(r.faults, [])
                self.assertEqual(r.accesses, board_log(reads, pos2_written, setup_written))
                self.assertEqual(bytes(r.output), confirmation(portno))
                self.assertEqual(r.status, 0)

    def test_command_tails(self):
        # The tail as DOS leaves it in the PSP, and the address it gives.
        cases = [
            (b" 278", 278),
            (b" 378", 378),
            (b"378", 378),
            (b" 0278", 278),
            (b" +278", 278),
            (b" 278h", 278),
            (b"\t378\t", 378),
            (b"   378   ", 378),
            (b' "278 abc"', 278),
            (b' "  +0378"', 378),
            (b' "\t378"', 378),
            (b' 2"7"8', 278),
            (b' "278', 278),
            (b' ""378', 378),
            (b" " + b"0" * 122 + b"378", 378),
        ]
        for tail, portno in cases:
            with self.subTest(tail=tail):
                r = run(tail)
                self.assertEqual(r.faults, [])
                self.assertEqual([a[:2] for a in r.accesses],
                                 [("in", 0x94), ("out", 0x94), ("in", 0x102),
                                  ("out", 0x102), ("in", 0x94), ("out", 0x94)])
                self.assertEqual(bytes(r.output), confirmation(portno))
                self.assertEqual(r.status, 0)

    def test_confirmation_not_taken_in_full_gives_2(self):
        for write_result in ("short", "error"):
            for portno in (278, 378):
                with self.subTest(write_result=write_result, portno=portno):
                    r = run(b" %d" % portno, write_result=write_result)
                    self.assertEqual(r.faults, [])
                    self.assertEqual(len(r.accesses), 6)
                    self.assertEqual(r.status, 2)


class Rejected(unittest.TestCase):
    def test_usage_and_no_port_access(self):
        tails = [
            b"", b"   ", b"\t", b' ""', b' "" ""',
            b" 278 378", b" 378 x", b" 378\t378", b' "" 278', b' 278 ""',
            b" 0x278", b" 3BC", b" 956", b" h278", b" -378", b" -278", b" +-278",
            b" 27 8", b' "27 8"', b" 65814", b" -65258", b" 4294967574",
            b" " + b"278" * 41,
        ]
        for tail in tails:
            with self.subTest(tail=tail):
                r = run(tail)
                self.assertEqual(r.faults, [])
                self.assertEqual(r.accesses, [])
                self.assertEqual(bytes(r.output), USAGE)
                self.assertEqual(r.status, 255)

    def test_status_stays_255_when_output_fails(self):
        for write_result in ("short", "error"):
            with self.subTest(write_result=write_result):
                r = run(b"", write_result=write_result)
                self.assertEqual(r.faults, [])
                self.assertEqual(r.accesses, [])
                self.assertEqual(r.status, 255)


if __name__ == "__main__":
    COM_PATH = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
