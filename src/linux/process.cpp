// Process services on Linux: standard output straight through write(2),
// no stdio buffer.
#include "../quimbel.h"

#include <cerrno>
#include <unistd.h>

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

void end_process(int status)
{
	_exit(status);
}
