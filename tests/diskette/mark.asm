; MARK.COM n: writes the byte n (decimal, 0-255) to QEMU's debug console at
; E9h, so that QEMU's trace of port accesses shows which run comes next.
	cpu 8086
	org 100h

MARKER_PORT	equ 0E9h
TAIL		equ 81h

	mov si, TAIL
	xor dx, dx		; DL: the number so far
	cld
.next:
	lodsb
	cmp al, ' '
	je .next
	sub al, '0'
	jb .send		; the carriage return, or whatever ends the digits
	cmp al, 9
	ja .send
	xchg al, dl
	mov ah, 10
	mul ah
	add al, dl
	mov dl, al
	jmp .next
.send:
	mov al, dl
	mov dx, MARKER_PORT
	out dx, al
	mov ax, 4C00h
	int 21h
