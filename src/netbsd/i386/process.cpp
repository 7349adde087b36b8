// Process services on NetBSD/i386 without a C library; src/unix/output.cpp
// writes through write_once.
#include "../../quimbel.h"
#include "../../unix/write.h"
#include "syscall.h"

// Called by _start before main. A reader that has gone then makes write fail
// with EPIPE, and the status says so, instead of the signal ending the process.
extern "C" void ignore_broken_pipe()
{
	sys_set_signal(SIGPIPE_NUMBER, SIG_IGN_HANDLER);
}

long write_once(int fd, const char *text, unsigned length)
{
	return sys_write(fd, text, length);
}

void end_process(int status)
{
	sys_exit(status);
}
