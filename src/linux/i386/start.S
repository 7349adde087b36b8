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

	.section .note.GNU-stack, "", @progbits
