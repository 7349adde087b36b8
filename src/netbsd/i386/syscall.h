// The NetBSD system calls this program makes on i386, through int $0x80,
// with no C library. The kernel takes the arguments from the user stack as a
// C call leaves them, above a slot for the return address, and tells an
// error by the carry flag, eax then holding the errno.
#ifndef QUIMBEL_NETBSD_I386_SYSCALL_H
#define QUIMBEL_NETBSD_I386_SYSCALL_H

constexpr long SYS_EXIT = 1;
constexpr long SYS_WRITE = 4;
constexpr long SYS_OPEN = 5;
constexpr long SYS_CLOSE = 6;
constexpr long SYS_GETEUID = 25;
constexpr long SYS_IOCTL = 54;
constexpr long SYS_SYSARCH = 165;
constexpr long SYS_SYSCTL = 202;                // __sysctl
constexpr long SYS_SIGACTION_SIGTRAMP = 340;    // __sigaction_sigtramp

constexpr int O_RDONLY_MODE = 0;
constexpr int SIGPIPE_NUMBER = 13;
constexpr unsigned long SIG_DFL_HANDLER = 0;
constexpr unsigned long SIG_IGN_HANDLER = 1;

// The kernel's result, a count, a descriptor or 0, or -errno, as the Linux
// layers' calls give it. The arguments are copied below the stack pointer,
// one word each, with a word under them where a call's return address would
// be.
template <unsigned N>
inline long netbsd_call(long number, const long (&arguments)[N])
{
	long result;
	const long *from = arguments;
	unsigned long words = N;
	long *to;
	asm volatile("subl %[room], %%esp\n\t"
		     "leal 4(%%esp), %%edi\n\t"
		     "rep movsl\n\t"
		     "int $0x80\n\t"
		     "jnc 1f\n\t"
		     "negl %%eax\n"
		     "1:\taddl %[room], %%esp"
		     : "=a"(result), "+S"(from), "+c"(words), "=&D"(to)
		     : "0"(number), [room] "i"(4 * (N + 1))
		     : "edx", "cc", "memory");
	return result;
}

template <typename T>
inline long word(T *pointer)
{
	return reinterpret_cast<long>(pointer);
}

[[noreturn]] inline void sys_exit(int status)
{
	netbsd_call(SYS_EXIT, {status});
	__builtin_unreachable();
}

inline long sys_write(int fd, const char *text, unsigned long length)
{
	return netbsd_call(SYS_WRITE, {fd, word(text), static_cast<long>(length)});
}

inline long sys_open(const char *path, int flags)
{
	return netbsd_call(SYS_OPEN, {word(path), flags, 0});
}

inline long sys_close(int fd)
{
	return netbsd_call(SYS_CLOSE, {fd});
}

// No arguments: the one word is there because an array cannot be empty.
inline long sys_geteuid()
{
	return netbsd_call(SYS_GETEUID, {0});
}

inline long sys_ioctl(int fd, unsigned long request, void *argument)
{
	return netbsd_call(SYS_IOCTL, {fd, static_cast<long>(request), word(argument)});
}

inline long sys_sysarch(int operation, void *parameters)
{
	return netbsd_call(SYS_SYSARCH, {operation, word(parameters)});
}

// __sysctl(name, namelen, oldp, oldlenp, newp, newlen).
inline long sys_sysctl(const int *name, unsigned length, void *old, unsigned long *old_length, const void *given,
		       unsigned long given_length)
{
	return netbsd_call(SYS_SYSCTL, {word(name), static_cast<long>(length), word(old), word(old_length),
					word(given), static_cast<long>(given_length)});
}

// sys/drvctlio.h: the devices attached to a parent, by name.
constexpr unsigned long DRVLISTDEV = 0xc018447fUL;   // _IOWR('D', 127, struct devlistargs)
constexpr unsigned DEVICE_NAME_ROOM = 16;
struct devlistargs {
	char parent[DEVICE_NAME_ROOM];
	char (*children)[DEVICE_NAME_ROOM];
	unsigned long count;   // the slots given; the children the kernel has
};

// machine/sysarch.h: I386_SET_IOPERM takes a bitmap of ports 0-3FFh, a
// clear bit for each port allowed.
constexpr int I386_SET_IOPERM = 4;
constexpr unsigned IOMAP_WORDS = 0x400 / 32;
struct i386_ioperm_args {
	unsigned long *map;
};

// The kernel's struct sigaction: the handler, a 128-bit mask, the flags.
struct netbsd_sigaction {
	unsigned long handler;
	unsigned long mask[4];
	int flags;
};

// SIG_IGN or SIG_DFL for the signal. Neither runs a handler, so no
// trampoline is ever entered; but the kernels of these years refuse
// version 0 without the old on-stack one, so a version-2 call names the
// start-up as one it will never use.
extern "C" void _start();
inline long sys_set_signal(int signal, unsigned long handler)
{
	const netbsd_sigaction action = {handler, {0, 0, 0, 0}, 0};
	return netbsd_call(SYS_SIGACTION_SIGTRAMP, {signal, word(&action), 0, reinterpret_cast<long>(&_start), 2});
}

#endif
