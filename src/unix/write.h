// The one system call the shared output code needs (output.cpp, for the
// Linux layers and the NetBSD one).
#ifndef QUIMBEL_UNIX_WRITE_H
#define QUIMBEL_UNIX_WRITE_H

constexpr int STDOUT_FD = 1;
constexpr int STDERR_FD = 2;

// One write(2): the number of bytes written, or the kernel's -errno. Each
// layer has one.
long write_once(int fd, const char *text, unsigned length);

#endif
