/* QUIMBEL.COM: one 64 KiB segment, the file loaded at 100h after the PSP. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(dos_entry)

/* Below the segment top: the stack, which DOS starts at FFFEh. */
STACK_ROOM = 0x1000;

/* The PSP's command tail, ahead of the image in the same segment. */
dos_tail_length = 0x80;
dos_tail = 0x81;

SECTIONS
{
	. = 0x100;
	.text : { KEEP(*(.dos_entry)) *(.text .text.*) }
	.rodata : { *(.rodata .rodata.*) }
	.data : { *(.data .data.*) }
	.bss (NOLOAD) : {
		__bss_start = .;
		*(.bss .bss.*) *(COMMON)
		__bss_end = .;
	}
	ASSERT(. <= 0x10000 - STACK_ROOM, "QUIMBEL.COM leaves no room for its stack")
	/DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}
