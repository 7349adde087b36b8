; QUIMBEL.COM: moves the PS/2 system board's parallel port to 278h or 378h
; and makes it bi-directional. 8086 instructions only, so that it runs on
; every PS/2 of the Micro Channel kind, the 80286 Models 50 and 60 included.
; nasm -f bin.
	cpu 8086
	org 100h

; The command tail in the PSP: its length, then the text, ended by CR.
TAIL_LENGTH	equ 80h
TAIL		equ 81h
TAIL_ROOM	equ 126		; 81h-FEh, then the CR at FFh at the latest

TAB		equ 9
LF		equ 10
CR		equ 13

; System board enable/setup register: bit 7 clear puts the board in setup
; mode, where its POS registers answer.
BOARD_SETUP_PORT equ 94h
; System board POS register 2: bit 7 is the parallel port mode (0 is
; bi-directional), bits 6-5 its address select.
POS_REG2_PORT	equ 102h
ENTER_SETUP_MASK equ 7Fh	; clears bit 7 of the setup register
LEAVE_SETUP_BIT	equ 80h		; sets it again
PARALLEL_FIELD	equ 0E0h	; bits 7-5 of POS register 2
SELECT_278_MASK	equ 5Fh		; bi-directional, address select 10b
SELECT_378_MASK	equ 3Fh		; bi-directional, address select 01b

; INT 15h AH=C0h, get system configuration: ES:BX points to a table whose
; byte 5, feature information byte 1, has bit 1 set on Micro Channel.
GET_CONFIGURATION equ 0C0h
FEATURE_BYTE_1	equ 5
MICRO_CHANNEL_BIT equ 02h

DOS_WRITE	equ 40h		; INT 21h: write CX bytes at DS:DX to handle BX
DOS_EXIT	equ 4Ch		; INT 21h: end with the status in AL
STDOUT_HANDLE	equ 1
STDERR_HANDLE	equ 2		; DOS does not redirect it: it shows after >NUL

SET_STATUS	equ 0		; board set, confirmation written
NO_BOARD_STATUS	equ 1		; no Micro Channel: no port touched
UNTOLD_STATUS	equ 2		; board set, confirmation not written in full
USAGE_STATUS	equ 255

; Past this the value cannot be 278 or 378 any more, so it stops growing: a
; long run of digits never wraps round to an address, and value * 10 + 9
; stays well inside 16 bits, sign and all.
DECIMAL_CEILING	equ 400h

; The .COM entry. DOS starts it with CS = DS = ES = SS and SP near the
; segment top, and promises no other register, the direction flag included.
start:
	cld

; Splits the command tail in place as DOS C programs do: blanks and tabs
; separate words, and a double-quoted stretch, blanks included, belongs to
; its word with the quotes removed. The words' characters are closed up from
; TAIL on and ended by a NUL, so with one word that word is at TAIL.
; Gives BX = the number of words, and goes on into main.
; Clobbers AX, CX, DX, SI, DI.
split_words:
	mov si, TAIL_LENGTH
	lodsb
	mov di, si		; the words, closed up; never ahead of SI
	cmp al, TAIL_ROOM
	jbe .length
	mov al, TAIL_ROOM
.length:
	cbw
	xchg ax, cx		; CX: the bytes left
	mov dx, 100h		; DL: FFh inside quotes; DH: 1 between words
	xor bx, bx
	jcxz .done
.next:
	lodsb
	cmp al, CR
	je .done
	cmp al, '"'
	je .quote
	stosb			; kept, unless it turns out to be a separator
	or al, dl		; inside quotes nothing is a blank
	call is_blank
	jne .in_word
	dec di
	mov dh, 1
	jmp .again
.quote:
	not dl
.in_word:
	add bl, dh		; a word starts here if one had ended
	mov dh, 0
.again:
	loop .next
.done:
	mov al, 0
	stosb
	; fall through

; Takes BX = the number of words, the first one at TAIL. Never returns.
main:
	dec bx			; exactly one word
	jnz show_usage
	mov si, TAIL
	call decimal_value
	; The mask and the confirmation's hundreds digit go with the address.
	mov cl, SELECT_378_MASK
	cmp ax, 378
	je .accepted
	mov cl, SELECT_278_MASK
	dec byte [hundreds]
	cmp ax, 278
	jne show_usage
.accepted:
	call claim_board_ports
	call set_board_parallel_port	; and print_confirmation after it
	sbb al, al		; CF: DOS did not take it all
	and al, UNTOLD_STATUS	; or else SET_STATUS, 0
	jmp end_process

; Writes the usage text whatever DOS makes of it: the status is 255 either
; way. Never returns.
show_usage:
	mov dx, usage
	mov cx, USAGE_SIZE
	call write_stdout
	mov al, USAGE_STATUS
	; fall through

; Takes AL = status. Never returns.
end_process:
	mov ah, DOS_EXIT
	int 21h

; Takes AL. Gives ZF set when it is a blank or a tab.
is_blank:
	cmp al, ' '
	je .done
	cmp al, TAB
.done:
	ret

; Leading blanks and tabs, one sign, then digits up to the first non-digit.
; No digits gives 0.
; Takes SI = text ended by a NUL. Gives AX = value. Clobbers BX, DX, SI.
decimal_value:
	lodsb
	call is_blank
	je decimal_value
	cmp al, '-'
	jne .plus
	call .digits
	neg ax
	ret
.plus:
	cmp al, '+'
	je .digits
	dec si			; no sign: that was the first digit
.digits:
	xor bx, bx
.digit:
	lodsb
	sub al, '0'
	cmp al, 9
	ja .done		; below '0' wraps above 9 too
	cmp bh, DECIMAL_CEILING >> 8	; a multiple of 100h: BH tells
	jae .digit
	cbw
	xchg ax, bx
	mov dx, 10
	mul dx
	add bx, ax
	jmp .digit
.done:
	xchg ax, bx
	ret

; Returns only on a Micro Channel machine; otherwise says so on standard
; error and ends the process with status 1, before any port is touched.
; A BIOS without the function hands AH back as it found it, or an error
; in it, so AH must come back 0 as well as CF clear.
; Keeps CX (the select mask). Clobbers AX, BX, ES.
claim_board_ports:
	push cx
	mov ah, GET_CONFIGURATION
	int 15h
	pop cx
	jc refuse_port_access
	test ah, ah
	jnz refuse_port_access
	test byte [es:bx + FEATURE_BYTE_1], MICRO_CHANNEL_BIT
	jz refuse_port_access
	ret

; Never returns.
refuse_port_access:
	mov bx, STDERR_HANDLE
	mov dx, refusal
	mov cx, REFUSAL_SIZE
	call dos_write
	mov al, NO_BOARD_STATUS	; whether or not the line got out
	jmp end_process

; Enter setup, select address and mode, leave setup: interrupts stay off
; throughout, so that no handler runs while the board is in setup mode.
; Then falls through to print_confirmation, which main wants next.
; Takes CL = select_mask. Gives CF as print_confirmation does.
; Clobbers AX, BX, CX, DX.
set_board_parallel_port:
	pushf
	cli
	mov dx, BOARD_SETUP_PORT	; the port always in DX: 102h fits no immediate
	in al, dx
	and al, ENTER_SETUP_MASK
	out dx, al
	push dx
	mov dx, POS_REG2_PORT
	in al, dx
	or al, PARALLEL_FIELD
	and al, cl
	out dx, al
	pop dx
	in al, dx		; afresh: the board may have changed it in setup mode
	or al, LEAVE_SETUP_BIT
	out dx, al
	popf
	; fall through

; Gives CF set when DOS did not take all of it. Clobbers AX, BX, CX, DX.
print_confirmation:
	mov dx, confirmation
	mov cx, CONFIRMATION_SIZE
	; fall through

; Takes DX = text, CX = length (never 0). As dos_write, to handle 1.
write_stdout:
	mov bx, STDOUT_HANDLE
	; fall through

; One write through DOS (never of 0 bytes: DOS takes that as an order to
; cut the file short).
; Takes BX = handle, DX = text, CX = length. Gives CF set when DOS did not
; take all of it, a full disk showing as a short count. Clobbers AX.
dos_write:
	mov ah, DOS_WRITE
	int 21h
	jc .done
	cmp ax, cx
.done:
	ret

; Every line end stored as CR LF. Where a message ends in the line ends the
; next one starts with, it runs on into it: the refusal takes the CR LF that
; opens the confirmation, the confirmation the two that open the usage text.
refusal:	db "QUIMBEL: no Micro Channel system board found; no port was touched"
REFUSAL_SIZE	equ $ - refusal + 2
confirmation:	db CR, LF, "Parallel port set to "
hundreds:	db "3"		; main makes it a 2 for 278
		db "78h", CR, LF, "Bi-Directional mode"
CONFIRMATION_SIZE equ $ - confirmation + 4
usage:		db CR, LF, CR, LF, "Usage: QUIMBEL >portno<", CR, LF, CR, LF
		db "Where portno is the port number you wish the", CR, LF
		db "PS/2 system board parallel port set to.", CR, LF
		db "It must be either 278 or 378", CR, LF, CR, LF, CR, LF
USAGE_SIZE	equ $ - usage
