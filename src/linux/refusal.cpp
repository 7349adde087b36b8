// Shared by the Linux layers with and without a C library, so it uses none.
#include "refusal.h"
#include "../quimbel.h"

#include <cerrno>

namespace {

// What ioperm can give, in the words of the C library's strerror.
const char *error_text(int error)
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
	default:
		return nullptr;
	}
}

void write_text(const char *text)
{
	unsigned length = 0;
	while (text[length] != '\0')
		length++;
	write_stderr(text, length);
}

// Any other error by its number, which the kernel keeps below 4096: "error 38".
void write_error_number(unsigned error)
{
	char digits[4];
	unsigned start = sizeof digits;

	do {
		digits[--start] = static_cast<char>('0' + error % 10);
		error /= 10;
	} while (error != 0 && start > 0);
	write_text("error ");
	write_stderr(digits + start, sizeof digits - start);
}

} // namespace

void refuse_port_access(int error)
{
	write_text("quimbel: no access to I/O ports 94h and 102h: ");
	const char *text = error_text(error);
	if (text != nullptr)
		write_text(text);
	else
		write_error_number(static_cast<unsigned>(error));
	write_text(" (run quimbel as root)\n");
	end_process(NO_ACCESS_STATUS);
}
