// Port access with the x86 byte-wide in and out instructions.
#include "board.h"

unsigned port_in(unsigned short port)
{
	unsigned char value;

	// The port always goes in DX: 102h does not fit an immediate.
	asm volatile("inb %w1, %0" : "=a"(value) : "d"(port));
	return value;
}

void port_out(unsigned short port, unsigned value)
{
	asm volatile("outb %b0, %w1" : : "a"(static_cast<unsigned char>(value)), "d"(port));
}
