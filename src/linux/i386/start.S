// Process entry without a C library. The kernel leaves argc at the top of
// the stack with argv after it. main ends the process itself, but if it
// returned, its result would be the exit status.
	.text
	.globl	_start
	.type	_start, @function
_start:
	xorl	%ebp, %ebp		// the outermost frame, for debuggers
	call	ignore_broken_pipe	// before anything is written
	popl	%eax			// argc
	movl	%esp, %ecx		// argv
	pushl	%ecx
	pushl	%eax
	call	main
	movl	%eax, (%esp)
	call	_Z11end_processi	// end_process(int)
	.size	_start, . - _start

// The image ends with a writable byte, as any program with data does: the
// loaders of the 2.0 to 2.6 years zero the rest of the page after the last
// byte loaded from the file whether or not that page may be written, and
// some end the process when it may not. "R" keeps it from --gc-sections.
	.section .data.page_end, "awR", @progbits
	.byte	0

	.section .note.GNU-stack, "", @progbits
