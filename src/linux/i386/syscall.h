// The Linux system calls this program makes on i386, through int $0x80, with
// no C library. Their numbers have not changed since Linux 1.0, so the
// program runs on any kernel a PS/2 may have.
#ifndef QUIMBEL_LINUX_I386_SYSCALL_H
#define QUIMBEL_LINUX_I386_SYSCALL_H

constexpr long SYS_EXIT = 1;
constexpr long SYS_WRITE = 4;
constexpr long SYS_ACCESS = 33;
constexpr long SYS_GETEUID = 49;      // the 16-bit form, there from 1.0: root is 0 in it too
constexpr long SYS_SIGACTION = 67;    // the first form: rt_sigaction came only with 2.2
constexpr long SYS_IOPERM = 101;

constexpr int F_OK_MODE = 0;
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

// The kernel's first struct sigaction, unchanged on i386 since 1.0.
struct old_sigaction {
	unsigned long handler;
	unsigned long mask;
	unsigned long flags;
	unsigned long restorer;
};

inline long sys_sigaction(int signal, const old_sigaction *action)
{
	long result;
	asm volatile("int $0x80"
		     : "=a"(result)
		     : "0"(SYS_SIGACTION), "b"(signal), "c"(action), "d"(0)
		     : "memory");
	return result;
}

inline long sys_access(const char *path, int mode)
{
	long result;
	asm volatile("int $0x80" : "=a"(result) : "0"(SYS_ACCESS), "b"(path), "c"(mode) : "memory");
	return result;
}

inline long sys_geteuid()
{
	long result;
	asm volatile("int $0x80" : "=a"(result) : "0"(SYS_GETEUID));
	return result;
}

inline long sys_ioperm(unsigned long from, unsigned long count, int on)
{
	long result;
	asm volatile("int $0x80" : "=a"(result) : "0"(SYS_IOPERM), "b"(from), "c"(count), "d"(on));
	return result;
}

#endif
