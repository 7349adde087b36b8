// Shared by the Linux layers with and without a C library, so it uses none.
#include "refusal.h"
#include "../unix/line.h"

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
