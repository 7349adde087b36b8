// What opening /dev/drvctl, asking it and sysarch can give, in the words of
// NetBSD's strerror. The numbers are NetBSD's, not the build host's.
#include "../linux/error_words.h"
#include "refusal.h"

const char *error_words(int error)
{
	switch (error) {
	case NETBSD_EPERM:
		return "Operation not permitted";
	case 2:
		return "No such file or directory";
	case 6:
		return "Device not configured";
	case 13:
		return "Permission denied";
	case 14:
		return "Bad address";
	case 19:
		return "Operation not supported by device";
	case 22:
		return "Invalid argument";
	case 25:
		return "Inappropriate ioctl for device";
	case 78:
		return "Function not implemented";
	default:
		return nullptr;
	}
}
