// The lines Linux gives when it leaves the board alone, each in one write.
#ifndef QUIMBEL_LINUX_REFUSAL_H
#define QUIMBEL_LINUX_REFUSAL_H

#include "../unix/port_refusal.h"

// A kernel with Micro Channel support makes these only once it has found
// the bus: /proc/mca/pos (2.0 with the Micro Channel patches, 2.2 to 3.4,
// with /proc) and the primary bus device (2.6 to 3.4, with sysfs). Neither
// the /proc/mca directory alone proves anything (2.2 makes it on every PC
// and fills it only when the BIOS reported the bus), nor /sys/bus/MCA (2.6
// registers the bus type before it looks for the bus).
constexpr const char PROC_MCA_POS[] = "/proc/mca/pos";
constexpr const char SYS_MCA0[] = "/sys/devices/mca0";

// The kernel shows neither PROC_MCA_POS nor SYS_MCA0. Says so on standard
// error and ends with NO_ACCESS_STATUS.
[[noreturn]] void refuse_without_micro_channel();

#endif
