// Process services on i386 Linux without a C library.
#include "../../quimbel.h"
#include "../../unix/write.h"
#include "syscall.h"

// Called by _start before main. A reader that has gone then makes write fail
// with EPIPE, and the status says so, instead of the signal ending the process.
extern "C" void ignore_broken_pipe()
{
	const old_sigaction ignore = {SIG_IGN_HANDLER, 0, 0, 0};
	sys_sigaction(SIGPIPE_NUMBER, &ignore);
}

long write_once(int fd, const char *text, unsigned length)
{
	return sys_write(fd, text, length);
}

void end_process(int status)
{
	sys_exit(status);
}
