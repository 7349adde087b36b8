"""A DOS machine just big enough for QUIMBEL.COM, on the unicorn CPU
emulator: one 64 KiB segment with the PSP and the image, a BIOS that
answers INT 15h function C0h as it is told, DOS write and exit, and every
in and out instruction recorded. One Uc serves every run: memory and
registers are set afresh each time."""
import collections
import ctypes

from unicorn import Uc, UcError, UC_ARCH_X86, UC_MODE_16, UC_HOOK_INSN, UC_HOOK_INTR, UC_HOOK_CODE
from unicorn import x86_const as x86

SEGMENT = 0x1000           # where the .COM is loaded, as DOS might
BASE = SEGMENT * 16
BIOS_SEGMENT = 0xF000
BIOS_TABLE = 0xE6F5        # where IBM BIOSes keep the configuration table
STALE_BYTE = 0xA5          # what an earlier program left in memory
STEP_LIMIT = 100000        # far beyond any run of the program
IN_AL_DX = 0xEC            # the only forms allowed: byte-wide, port in DX
OUT_DX_AL = 0xEE
CARRY = 0x0001
INTERRUPT = 0x0200
DIRECTION = 0x0400
MICRO_CHANNEL = 0x02       # feature information byte 1 (table byte 5), bit 1

# How INT 15h AH=C0h answers: the carry flag, what AH becomes (None: left as
# it was), and the feature byte of the table at ES:BX (None: ES:BX left as
# they were).
Bios = collections.namedtuple("Bios", "carry ah feature")
MICRO_CHANNEL_BIOS = Bios(False, 0, 0xF2)
NO_FUNCTION_BIOS = Bios(True, 0x86, None)        # a BIOS without the function (PC, XT)
ISA_TABLE_BIOS = Bios(False, 0, 0x70)           # DOSBox's answer
AH_LEFT_BIOS = Bios(False, None, 0xF2)          # CF clear, AH still C0h
CARRY_WITH_TABLE_BIOS = Bios(True, 0, 0xF2)


def has_micro_channel(bios):
    return not bios.carry and bios.ah == 0 and bios.feature is not None and bios.feature & MICRO_CHANNEL


# 8086 code only: what the 80186 and 80286 added, by first opcode byte, and
# the prefixes of the 386.
LATER_OPCODES = {
    0x0F: "two-byte opcode", 0x60: "pusha", 0x61: "popa", 0x62: "bound", 0x63: "arpl",
    0x68: "push imm16", 0x69: "imul imm16", 0x6A: "push imm8", 0x6B: "imul imm8",
    0x6C: "insb", 0x6D: "insw", 0x6E: "outsb", 0x6F: "outsw",
    0xC0: "shift by imm8", 0xC1: "shift by imm8", 0xC8: "enter", 0xC9: "leave",
}
LATER_PREFIXES = {0x64: "fs:", 0x65: "gs:", 0x66: "operand size", 0x67: "address size"}
PREFIXES = {0xF0, 0xF2, 0xF3, 0x26, 0x2E, 0x36, 0x3E} | set(LATER_PREFIXES)


def not_8086(code):
    """Why the instruction in code is not 8086 code, or None."""
    i = 0
    while i < len(code) and code[i] in PREFIXES:
        if code[i] in LATER_PREFIXES:
            return "%s prefix" % LATER_PREFIXES[code[i]]
        i += 1
    if i < len(code) and code[i] in LATER_OPCODES:
        return LATER_OPCODES[code[i]]
    return None


class Run:
    """What one run did."""

    def __init__(self):
        self.events = []        # ("int15",), ("in"|"out", port, value), ("write", handle, bytes)
        self.accesses = []      # ("in"|"out", port, value)
        self.interrupts_off = []  # per access: the interrupt flag was clear
        self.output = {1: bytearray(), 2: bytearray()}
        self.status = None
        self.faults = []
        self.later_instructions = []


def register_access(uc):
    """Reading and writing a plain register: straight through the library
    where the binding lets us (its own reg_read weighs every register kind
    on each call, and the hooks make many calls a run)."""
    try:
        from unicorn.unicorn import _uc as lib
        handle = uc._uch
        value = ctypes.c_uint64()
        ref = ctypes.byref(value)
        lib_read, lib_write = lib.uc_reg_read, lib.uc_reg_write

        def read(reg):
            lib_read(handle, reg, ref)
            return value.value

        def write(reg, new):
            value.value = new
            lib_write(handle, reg, ref)
        read(x86.UC_X86_REG_AX)
        return read, write
    except (ImportError, AttributeError):
        return uc.reg_read, uc.reg_write


class Machine:
    def __init__(self, image, check_8086=False):
        if len(image) > 0xFF00 - 0x100:
            raise ValueError("image too big for a .COM")
        self.image = image
        self.uc = uc = Uc(UC_ARCH_X86, UC_MODE_16)
        self.get, self.set = register_access(uc)
        # The program's segment and the BIOS's: any access elsewhere stops the run.
        uc.mem_map(BASE, 0x10000)
        uc.mem_map(BIOS_SEGMENT * 16, 0x10000)
        self.template = bytearray([STALE_BYTE]) * 0x10000
        self.template[0:2] = b"\xcd\x20"
        self.template[0x100:0x100 + len(image)] = image
        # The registers at the start of every run, as DOS leaves them for a .COM
        # (and stale where it promises nothing).
        for reg in (x86.UC_X86_REG_CS, x86.UC_X86_REG_DS, x86.UC_X86_REG_ES, x86.UC_X86_REG_SS):
            uc.reg_write(reg, SEGMENT)
        uc.reg_write(x86.UC_X86_REG_ESP, 0x5A5AFFFE)   # the upper half stale
        # Interrupts on, as DOS runs a program; the direction flag set, which
        # the program must not rely on.
        uc.reg_write(x86.UC_X86_REG_EFLAGS, 0x0002 | INTERRUPT | DIRECTION)
        for reg in (x86.UC_X86_REG_EAX, x86.UC_X86_REG_EBX, x86.UC_X86_REG_ECX, x86.UC_X86_REG_EDX,
                    x86.UC_X86_REG_ESI, x86.UC_X86_REG_EDI, x86.UC_X86_REG_EBP):
            uc.reg_write(reg, 0xA5A5A5A5)
        self.start = uc.context_save()
        uc.hook_add(UC_HOOK_INSN, self._port_in, None, 1, 0, x86.UC_X86_INS_IN)
        uc.hook_add(UC_HOOK_INSN, self._port_out, None, 1, 0, x86.UC_X86_INS_OUT)
        uc.hook_add(UC_HOOK_INTR, self._interrupt)
        if check_8086:
            from capstone import Cs, CS_ARCH_X86, CS_MODE_16
            self.cs = Cs(CS_ARCH_X86, CS_MODE_16)
            self.decoded = {}
            uc.hook_add(UC_HOOK_CODE, self._instruction)

    def run(self, tail, bios=MICRO_CHANNEL_BIOS, reads=None, write_result="all"):
        """Runs the image with this command tail. reads gives what each port
        reads: a byte, or a tuple of bytes for its reads in turn.
        write_result is "all", "short" (DOS takes one byte less than asked)
        or "error"."""
        self.r = r = Run()
        self.bios = bios
        self.reads = reads or {0x94: 0xFF, 0x102: 0x9A}
        self.write_result = write_result
        uc = self.uc

        memory = self.template[:]
        memory[0x80] = len(tail)
        memory[0x81:0x81 + len(tail) + 1] = tail + b"\r"
        uc.mem_write(BASE, bytes(memory))
        table = bytes([8, 0, 0xFC, 0x04, 0x00, bios.feature or 0, 0, 0, 0, 0])
        uc.mem_write(BIOS_SEGMENT * 16 + BIOS_TABLE, table)

        uc.context_restore(self.start)
        try:
            uc.emu_start(BASE + 0x100, 0, count=STEP_LIMIT)
        except UcError as e:
            r.faults.append("CPU fault: %s at %04X" % (e, uc.reg_read(x86.UC_X86_REG_IP)))
        if r.status is None and not r.faults:
            r.faults.append("no INT 21h function 4Ch within %d instructions" % STEP_LIMIT)
        return r

    def _access(self, uc, kind, port, value, opcode):
        r = self.r
        used = uc.mem_read(BASE + self.get(x86.UC_X86_REG_IP), 1)[0]
        if used != opcode:
            r.faults.append("%s at %Xh by opcode %02Xh" % (kind, port, used))
        r.accesses.append((kind, port, value))
        r.events.append((kind, port, value))
        r.interrupts_off.append(not self.get(x86.UC_X86_REG_EFLAGS) & INTERRUPT)

    def _port_in(self, uc, port, size, _):
        # A port's reads, in turn; the last one stays.
        values = self.reads.get(port, 0xFF)
        if isinstance(values, tuple):
            seen = sum(1 for a in self.r.accesses if a[:2] == ("in", port))
            values = values[min(seen, len(values) - 1)]
        value = values
        self._access(uc, "in", port, value, IN_AL_DX)
        return value

    def _port_out(self, uc, port, size, value, _):
        self._access(uc, "out", port, value, OUT_DX_AL)

    def _interrupt(self, uc, number, _):
        r = self.r
        ax = self.get(x86.UC_X86_REG_AX)
        if number == 0x21 and ax >> 8 == 0x4C:
            r.status = ax & 0xFF
            uc.emu_stop()
            return
        flags = self.get(x86.UC_X86_REG_EFLAGS)
        if number == 0x15 and ax >> 8 == 0xC0:
            r.events.append(("int15",))
            bios = self.bios
            if bios.ah is not None:
                self.set(x86.UC_X86_REG_AX, bios.ah << 8 | ax & 0xFF)
            if bios.feature is not None:
                self.set(x86.UC_X86_REG_ES, BIOS_SEGMENT)
                self.set(x86.UC_X86_REG_BX, BIOS_TABLE)
            self.set(x86.UC_X86_REG_EFLAGS, flags | CARRY if bios.carry else flags & ~CARRY)
            return
        if number != 0x21 or ax >> 8 != 0x40:
            r.faults.append("INT %02Xh with AX %04Xh" % (number, ax))
            uc.emu_stop()
            return

        handle = self.get(x86.UC_X86_REG_BX)
        count = self.get(x86.UC_X86_REG_CX)
        offset = self.get(x86.UC_X86_REG_DX)
        if handle not in (1, 2) or self.get(x86.UC_X86_REG_DS) != SEGMENT or count == 0 \
                or offset + count > 0x10000:
            r.faults.append("write of %d bytes from %04Xh to handle %d" % (count, offset, handle))
            uc.emu_stop()
            return
        if not flags & INTERRUPT:
            r.faults.append("write with interrupts off")
        if self.write_result == "error":
            # Access denied, nothing written.
            self.set(x86.UC_X86_REG_AX, 5)
            self.set(x86.UC_X86_REG_EFLAGS, flags | CARRY)
            r.events.append(("write", handle, b""))
            return
        taken = count if self.write_result == "all" else count - 1
        data = bytes(uc.mem_read(BASE + offset, taken))
        r.output[handle] += data
        r.events.append(("write", handle, data))
        self.set(x86.UC_X86_REG_AX, taken)
        self.set(x86.UC_X86_REG_EFLAGS, flags & ~CARRY)

    def _instruction(self, uc, address, size, _):
        code = bytes(uc.mem_read(address, size))
        key = (address, code)
        why = self.decoded.get(key)
        if why is None:
            insn = next(self.cs.disasm(code, address - BASE), None)
            if insn is None or insn.size != size:
                why = "%04X: %s not decoded" % (address - BASE, code.hex())
            else:
                why = not_8086(code) or ""
                why = "%04X: %s %s%s" % (address - BASE, insn.mnemonic, insn.op_str,
                                         " (%s)" % why if why else "") if why else ""
            self.decoded[key] = why
        if why and why not in self.r.later_instructions:
            self.r.later_instructions.append(why)
