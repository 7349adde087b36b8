// Process entry without a C library, for Linux and for NetBSD alike: the
// kernel leaves argc at the top of the stack, then argv and the environment, each ended by a null pointer.
// main ends the process itself, but if it returned, its result would be the
// exit status.
	.text
	.globl	_start
	.type	_start, @function
_start:
	xorl	%ebp, %ebp		// the outermost frame, for debuggers
	call	ignore_broken_pipe	// before anything is written
	popl	%eax			// argc
	movl	%esp, %ecx		// argv
	leal	4(%ecx,%eax,4), %edx	// past argv's null pointer
	movl	%edx, initial_environment
	pushl	%ecx
	pushl	%eax
	call	main
	movl	%eax, (%esp)
	call	_Z11end_processi	// end_process(int)
	.size	_start, . - _start

// Where the environment starts, kept as a C library keeps environ: the
// layer's own record, set here once, for whichever program asks
// (src/linux/i386/environment.cpp).
// In the data section the image has anyway: a .bss of its own would cost a
// section header.
	.section .data.initial_environment, "aw", @progbits
	.globl	initial_environment
	.type	initial_environment, @object
	.p2align 2
initial_environment:
	.long	0
	.size	initial_environment, 4

// The image ends with a writable byte, as any program with data does: the
// loaders of the 2.0 to 2.6 years zero the rest of the page after the last
// byte loaded from the file whether or not that page may be written, and
// some end the process when it may not. "R" keeps it from --gc-sections.
	.section .data.page_end, "awR", @progbits
	.byte	0

	.section .note.GNU-stack, "", @progbits
