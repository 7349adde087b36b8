// Process services on Linux through the C library.
#include "../quimbel.h"
#include "../unix/write.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// Before main, so before anything is written. A reader that has gone then
// makes write fail with EPIPE, and the status says so, instead of the signal
// ending the process.
__attribute__((constructor)) void ignore_broken_pipe()
{
	if (signal(SIGPIPE, SIG_IGN) == SIG_ERR)
		return;
}

} // namespace

long write_once(int fd, const char *text, unsigned length)
{
	const ssize_t written = write(fd, text, length);
	return written < 0 ? -errno : written;
}

void end_process(int status)
{
	_exit(status);
}
