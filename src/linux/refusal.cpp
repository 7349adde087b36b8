// Shared by the Linux layers with and without a C library, so it uses none;
// the NetBSD layer gives the port refusal too, in its kernel's words
// (errno_words.h).
#include "refusal.h"
#include "errno_words.h"

void refuse_without_micro_channel()
{
	line said{{}, 0};
	append(said, "quimbel: no Micro Channel bus: the kernel shows neither ");
	append(said, PROC_MCA_POS);
	append(said, " nor ");
	append(said, SYS_MCA0);
	append(said, "; no port was touched\n");
	say_and_end(said, NO_ACCESS_STATUS);
}

void refuse_port_access(int error, bool advise_root)
{
	line said{{}, 0};
	append(said, "quimbel: no access to I/O ports 94h and 102h: ");
	append_error(said, error);
	append(said, advise_root ? " (run quimbel as root)\n" : "\n");
	say_and_end(said, NO_ACCESS_STATUS);
}
