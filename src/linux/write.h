// The one system call the Linux layers' shared output code needs.
#ifndef QUIMBEL_LINUX_WRITE_H
#define QUIMBEL_LINUX_WRITE_H

constexpr int STDOUT_FD = 1;
constexpr int STDERR_FD = 2;

// One write(2): the number of bytes written, or the kernel's -errno. Each
// Linux layer has one.
long write_once(int fd, const char *text, unsigned length);

#endif
