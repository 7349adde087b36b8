// Shared by the Linux layers, with and without a C library, and the NetBSD
// one, so it uses none.
#include "port_refusal.h"
#include "errno_words.h"

void refuse_port_access(int error, bool advise_root)
{
	line said{{}, 0};
	append(said, "quimbel: no access to I/O ports 94h and 102h: ");
	append_error(said, error);
	append(said, advise_root ? " (run quimbel as root)\n" : "\n");
	say_and_end(said, NO_ACCESS_STATUS);
}
