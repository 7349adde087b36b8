; QUIT.COM: ends the QEMU run through its isa-debug-exit device at F4h
; (QEMU's status 1 for the byte 0).
	cpu 8086
	org 100h

	mov al, 0
	out 0F4h, al
	; No such device: an ordinary end.
	mov ax, 4C00h
	int 21h
