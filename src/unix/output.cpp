// Standard output and standard error for every Linux layer and the NetBSD
// one: straight through write(2), no buffer. EINTR is 4 on both kernels.
#include "../quimbel.h"
#include "write.h"

#include <cerrno>

bool write_stdout(const char *text, unsigned length)
{
	while (length > 0) {
		const long written = write_once(STDOUT_FD, text, length);
		if (written == -EINTR)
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
	write_once(STDERR_FD, text, length);
}
