// Process services on Linux through the C library: standard output straight
// through write(2), no stdio buffer.
#include "../quimbel.h"
#include "refusal.h"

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

bool write_stdout(const char *text, unsigned length)
{
	while (length > 0) {
		const ssize_t written = write(STDOUT_FILENO, text, length);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return false;
		text += written;
		length -= static_cast<unsigned>(written);
	}
	return true;
}

void write_stderr(const char *text, unsigned length)
{
	// One attempt: there is nowhere left to report a failure to.
	if (write(STDERR_FILENO, text, length) < 0)
		return;
}

void end_process(int status)
{
	_exit(status);
}
