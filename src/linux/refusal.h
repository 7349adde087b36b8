// The one line Linux gives when it cannot reach the board's ports.
#ifndef QUIMBEL_LINUX_REFUSAL_H
#define QUIMBEL_LINUX_REFUSAL_H

constexpr int NO_ACCESS_STATUS = 1;

// Says why on standard error and ends with NO_ACCESS_STATUS. error is the
// kernel's error number.
[[noreturn]] void refuse_port_access(int error);

// One attempt to write text to standard error; each Linux layer has one.
void write_stderr(const char *text, unsigned length);

#endif
