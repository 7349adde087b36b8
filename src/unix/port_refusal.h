// The line Linux and NetBSD give when the kernel refuses the ports, in one
// write, each in its kernel's words (errno_words.h).
#ifndef QUIMBEL_UNIX_PORT_REFUSAL_H
#define QUIMBEL_UNIX_PORT_REFUSAL_H

// The kernel refused the ports with the error number error. Says why on
// standard error, with the advice to run as root when advise_root, and ends
// with NO_ACCESS_STATUS.
[[noreturn]] void refuse_port_access(int error, bool advise_root);

#endif
