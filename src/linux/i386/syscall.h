// The Linux system calls this program makes on i386, through int $0x80, with
// no C library. Their numbers have not changed since Linux 1.0, so the
// program runs on any kernel a PS/2 may have.
#ifndef QUIMBEL_LINUX_I386_SYSCALL_H
#define QUIMBEL_LINUX_I386_SYSCALL_H

constexpr long SYS_EXIT = 1;
constexpr long SYS_WRITE = 4;
constexpr long SYS_SIGNAL = 48;    // rt_sigaction came only with 2.2
constexpr long SYS_IOPERM = 101;

constexpr int SIGPIPE_NUMBER = 13;
constexpr unsigned long SIG_IGN_HANDLER = 1;

// Each gives the kernel's result: a count or 0, or -errno.

[[noreturn]] inline void sys_exit(int status)
{
	asm volatile("int $0x80" : : "a"(SYS_EXIT), "b"(status));
	__builtin_unreachable();
}

inline long sys_write(int fd, const char *text, unsigned long length)
{
	long result;
	asm volatile("int $0x80"
		     : "=a"(result)
		     : "0"(SYS_WRITE), "b"(fd), "c"(text), "d"(length)
		     : "memory");
	return result;
}

inline long sys_signal(int signal, unsigned long handler)
{
	long result;
	asm volatile("int $0x80" : "=a"(result) : "0"(SYS_SIGNAL), "b"(signal), "c"(handler) : "memory");
	return result;
}

inline long sys_ioperm(unsigned long from, unsigned long count, int on)
{
	long result;
	asm volatile("int $0x80" : "=a"(result) : "0"(SYS_IOPERM), "b"(from), "c"(count), "d"(on));
	return result;
}

#endif
