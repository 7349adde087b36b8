// Process services on i386 Linux without a C library.
#include "../../quimbel.h"
#include "../refusal.h"
#include "syscall.h"

namespace {

constexpr int STDOUT = 1;
constexpr int STDERR = 2;
constexpr long INTERRUPTED = -4;    // -EINTR

} // namespace

// Called by _start before main. A reader that has gone then makes write fail
// with EPIPE, and the status says so, instead of the signal ending the process.
extern "C" void ignore_broken_pipe()
{
	const old_sigaction ignore = {SIG_IGN_HANDLER, 0, 0, 0};
	sys_sigaction(SIGPIPE_NUMBER, &ignore);
}

bool write_stdout(const char *text, unsigned length)
{
	while (length > 0) {
		const long written = sys_write(STDOUT, text, length);
		if (written == INTERRUPTED)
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
	sys_write(STDERR, text, length);
}

void end_process(int status)
{
	sys_exit(status);
}
