; MCABIOS.COM: makes the BIOS answer INT 15h function C0h (get system
; configuration) as a PS/2 of the Micro Channel kind does, then stays
; resident. Every other INT 15h function goes on to the BIOS's own handler.
	cpu 8086
	org 100h

GET_CONFIGURATION equ 0C0h
CARRY		equ 01h		; in the low byte of the flags
DOS_SET_VECTOR	equ 25h
DOS_GET_VECTOR	equ 35h
DOS_KEEP	equ 31h		; INT 21h: end, keeping DX paragraphs resident

start:
	jmp install

bios_int15:	dd 0

; A Model 50's table: its length, model FCh, submodel 04h, BIOS revision,
; then feature information byte 1, whose bit 1 says Micro Channel.
configuration:	dw 8
		db 0FCh, 04h, 00h
		db 0F2h
		db 0, 0, 0, 0

; Takes AH = C0h; gives ES:BX = the table, AH = 0 and CF clear in the
; caller's flags, its interrupt flag kept. Any other AH: the BIOS's handler.
int15:
	cmp ah, GET_CONFIGURATION
	jne .bios
	push cs
	pop es
	mov bx, configuration
	xor ah, ah
	push bp
	mov bp, sp
	and byte [bp+6], ~CARRY	; the flags the INT pushed, under IP, CS and BP
	pop bp
	iret
.bios:
	jmp far [cs:bios_int15]

resident_end:

install:
	mov ax, DOS_GET_VECTOR << 8 | 15h
	int 21h
	mov [bios_int15], bx
	mov [bios_int15+2], es
	mov dx, int15
	mov ax, DOS_SET_VECTOR << 8 | 15h
	int 21h
	mov dx, (resident_end - $$ + 100h + 15) >> 4
	mov ax, DOS_KEEP << 8
	int 21h
