// What each Linux hardware layer gives the shared code that claims the ports.
#ifndef QUIMBEL_LINUX_PLATFORM_H
#define QUIMBEL_LINUX_PLATFORM_H

// True when the path exists (access(2), F_OK).
bool path_exists(const char *path);

// ioperm(2) for the one port: 0, or the kernel's error number.
int request_port(unsigned short port);

// True when the effective user is root.
bool is_root();

#endif
