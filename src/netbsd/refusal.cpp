// The NetBSD layer's own refusal lines.
#include "refusal.h"
#include "../unix/errno_words.h"

void refuse_without_mca0()
{
	line said{{}, 0};
	append(said, "quimbel: no Micro Channel bus: the kernel lists no mca0 on mainbus0; no port was touched\n");
	say_and_end(said, NO_ACCESS_STATUS);
}

void refuse_unasked(int error, bool advise_root)
{
	line said{{}, 0};
	append(said, "quimbel: cannot ask the kernel for a Micro Channel bus: ");
	append(said, DRVCTL_PATH);
	append(said, ": ");
	append_error(said, error);
	if (advise_root)
		append(said, " (run quimbel as root)");
	append(said, "; no port was touched\n");
	say_and_end(said, NO_ACCESS_STATUS);
}

void refuse_at_securelevel(int level)
{
	line said{{}, 0};
	append(said, "quimbel: no access to I/O ports 94h and 102h: kern.securelevel is ");
	append_number(said, static_cast<unsigned>(level));
	append(said, " (set the port at boot: quimbel=YES and quimbel_port in /etc/rc.conf)\n");
	say_and_end(said, NO_ACCESS_STATUS);
}
