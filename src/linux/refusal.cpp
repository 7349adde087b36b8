#include "refusal.h"
#include "../quimbel.h"

#include <cstring>
#include <unistd.h>

static void write_stderr(const char *text)
{
	// One attempt each: there is nowhere left to report a failure to.
	if (write(STDERR_FILENO, text, strlen(text)) < 0)
		return;
}

void refuse_port_access(int error)
{
	write_stderr("quimbel: no access to I/O ports 94h and 102h: ");
	write_stderr(strerror(error));
	write_stderr(" (run quimbel as root)\n");
	end_process(NO_ACCESS_STATUS);
}
