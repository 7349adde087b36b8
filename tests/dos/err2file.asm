; ERR2FILE.COM: runs QUIMBEL.COM with this program's own command tail and
; its handle 2 on the file ERR.TXT, and ends with QUIMBEL's errorlevel.
; COMMAND.COM can send handle 1 to a file, but not handle 2.
	cpu 8086
	org 100h

TAIL_LENGTH	equ 80h
FCB1		equ 5Ch
FCB2		equ 6Ch
STDERR_HANDLE	equ 2
DOS_CREATE	equ 3Ch
DOS_CLOSE	equ 3Eh
DOS_FORCE_DUP	equ 46h		; INT 21h: handle CX becomes a copy of handle BX
DOS_RESIZE	equ 4Ah
DOS_EXEC	equ 4Bh
DOS_EXIT	equ 4Ch
DOS_CHILD_LEVEL	equ 4Dh
FAILED_LEVEL	equ 99		; this program itself could not do its part
STACK_BYTES	equ 256
; What it runs; nasm -DPROGRAM='A:\QUIMBEL.COM' names one on another drive.
%ifndef PROGRAM
%define PROGRAM "QUIMBEL.COM"
%endif

start:
	; Keep only this program and its stack, so that EXEC finds memory.
	mov sp, stack_top
	mov bx, (stack_top - $$ + 100h + 15) >> 4
	mov ah, DOS_RESIZE
	int 21h
	jc failed

	mov ah, DOS_CREATE
	xor cx, cx
	mov dx, err_file
	int 21h
	jc failed
	mov bx, ax
	mov cx, STDERR_HANDLE
	mov ah, DOS_FORCE_DUP
	int 21h
	jc failed
	mov ah, DOS_CLOSE
	int 21h

	mov [exec_tail+2], cs
	mov [exec_fcb1+2], cs
	mov [exec_fcb2+2], cs
	mov bx, exec_block
	mov dx, program
	mov ax, DOS_EXEC << 8
	int 21h
	; EXEC may keep no register but CS and IP (DOS 2 loses even SS:SP).
	mov ax, cs
	mov ss, ax
	mov sp, stack_top
	mov ds, ax
	jc failed
	mov ah, DOS_CHILD_LEVEL
	int 21h
	mov ah, DOS_EXIT
	int 21h

failed:
	mov ax, DOS_EXIT << 8 | FAILED_LEVEL
	int 21h

program:	db PROGRAM, 0
err_file:	db "ERR.TXT", 0
exec_block:	dw 0			; the parent's environment
exec_tail:	dw TAIL_LENGTH, 0
exec_fcb1:	dw FCB1, 0
exec_fcb2:	dw FCB2, 0

		align 2
stack:		times STACK_BYTES db 0
stack_top:
