// What ioperm can give, in the words of the C library's strerror.
#include "../unix/errno_words.h"

#include <cerrno>

const char *errno_words(int error)
{
	switch (error) {
	case EPERM:
		return "Operation not permitted";
	case EINVAL:
		return "Invalid argument";
	case ENOSYS:
		return "Function not implemented";
	case EIO:
		return "Input/output error";
	case ENOMEM:
		return "Cannot allocate memory";
	default:
		return nullptr;
	}
}
