// The environment as each Linux layer finds it: the C library's, or the one
// the kernel left on the initial stack.
#ifndef QUIMBEL_LINUX_ENVIRONMENT_H
#define QUIMBEL_LINUX_ENVIRONMENT_H

// The value of the environment variable name, or nullptr where it is unset.
const char *environment_value(const char *name);

#endif
