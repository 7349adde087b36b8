// Shared by the Linux layers with and without a C library, so it uses none.
#include "refusal.h"
#include "line.h"
#include "../quimbel.h"

#include <cerrno>

namespace {

// Any error by its number, which the kernel keeps below 4096: "error 38".
void append_error_number(line &to, unsigned error)
{
	char digits[5];
	unsigned start = sizeof digits - 1;

	digits[start] = '\0';
	do {
		digits[--start] = static_cast<char>('0' + error % 10);
		error /= 10;
	} while (error != 0 && start > 0);
	append(to, "error ");
	append(to, digits + start);
}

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
	case ENOMEM:
		return "Cannot allocate memory";
	default:
		return nullptr;
	}
}

[[noreturn]] void refuse(const line &said)
{
	write_stderr(said.text, said.length);
	end_process(NO_ACCESS_STATUS);
}

} // namespace

void refuse_without_micro_channel()
{
	line said{{}, 0};
	append(said, "quimbel: no Micro Channel bus: the kernel shows neither ");
	append(said, PROC_MCA_POS);
	append(said, " nor ");
	append(said, SYS_MCA0);
	append(said, "; no port was touched\n");
	refuse(said);
}

void refuse_port_access(int error, bool advise_root)
{
	line said{{}, 0};
	append(said, "quimbel: no access to I/O ports 94h and 102h: ");
	const char *text = error_text(error);
	if (text != nullptr)
		append(said, text);
	else
		append_error_number(said, static_cast<unsigned>(error));
	append(said, advise_root ? " (run quimbel as root)\n" : "\n");
	refuse(said);
}
