// What opening /dev/drvctl, asking it and sysarch can give, in the words of
// NetBSD's strerror. The numbers are NetBSD's, not the build host's.
#include "../unix/errno_words.h"
#include "refusal.h"

const char *errno_words(int error)
{
	switch (error) {
	case NETBSD_EPERM:
		return "Operation not permitted";
	case 2: // ENOENT
		return "No such file or directory";
	case 6: // ENXIO: a node without its driver
		return "Device not configured";
	case NETBSD_EACCES:
		return "Permission denied";
	case 14: // EFAULT
		return "Bad address";
	case 19: // ENODEV
		return "Operation not supported by device";
	case 22: // EINVAL
		return "Invalid argument";
	case 25: // ENOTTY
		return "Inappropriate ioctl for device";
	case 78: // ENOSYS
		return "Function not implemented";
	default:
		return nullptr;
	}
}
