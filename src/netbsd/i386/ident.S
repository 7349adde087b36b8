// The kernel runs an ELF file only where a note section starts with this:
// the name "NetBSD", then the version the program was made for, here the
// 7.99.10 the tests boot (it takes any from 1 on). "R" keeps it from
// --gc-sections.
	.section .note.netbsd.ident, "aR", @note
	.p2align 2
	.long	7			// the name's size, with its null
	.long	4			// the version's
	.long	1			// NT_NETBSD_IDENT
	.ascii	"NetBSD\0\0"
	.long	799001000

	.section .note.GNU-stack, "", @progbits
