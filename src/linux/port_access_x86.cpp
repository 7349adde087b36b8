// The C library's access, ioperm and geteuid for the shared claim of the
// board's ports: ioperm for single ports, never iopl.
#include "platform.h"

#include <cerrno>
#include <sys/io.h>
#include <unistd.h>

bool path_exists(const char *path)
{
	return access(path, F_OK) == 0;
}

int request_port(unsigned short port)
{
	return ioperm(port, 1, 1) == 0 ? 0 : errno;
}

bool is_root()
{
	return geteuid() == 0;
}
