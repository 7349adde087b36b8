// access, ioperm and geteuid as system calls, for the shared claim of the
// board's ports: ioperm for single ports, never iopl.
#include "../platform.h"
#include "syscall.h"

bool path_exists(const char *path)
{
	return sys_access(path, F_OK_MODE) == 0;
}

int request_port(unsigned short port)
{
	return static_cast<int>(-sys_ioperm(port, 1, 1));
}

bool is_root()
{
	return sys_geteuid() == 0;
}
