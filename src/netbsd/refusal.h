// The lines NetBSD gives when it leaves the board alone, each in one write
// and with NO_ACCESS_STATUS. The port refusal is the one the Linux layers
// give too (src/unix/), in NetBSD's words.
#ifndef QUIMBEL_NETBSD_REFUSAL_H
#define QUIMBEL_NETBSD_REFUSAL_H

#include "../unix/port_refusal.h"

constexpr int NETBSD_EPERM = 1;
constexpr int NETBSD_EACCES = 13;
constexpr const char DRVCTL_PATH[] = "/dev/drvctl";

// The kernel lists no mca0 among mainbus0's devices.
[[noreturn]] void refuse_without_mca0();

// DRVCTL_PATH could not be opened or asked, with the error number error:
// no port is touched on a guess. With the advice to run as root when
// advise_root.
[[noreturn]] void refuse_unasked(int error, bool advise_root);

// sysarch refused with kern.securelevel at level, above 0, where root
// cannot open a port either: the port is set at boot instead.
[[noreturn]] void refuse_at_securelevel(int level);

#endif
