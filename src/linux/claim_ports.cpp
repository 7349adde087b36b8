// The right to the board's ports on Linux, for both hardware layers: first
// whether the kernel found a Micro Channel bus at all, then ioperm for the
// two ports alone.
#include "../board/board.h"
#include "platform.h"
#include "refusal.h"

#include <cerrno>

void claim_board_ports()
{
	if (!path_exists(PROC_MCA_POS) && !path_exists(SYS_MCA0))
		refuse_without_micro_channel();

	int error = request_port(BOARD_SETUP_PORT);
	if (error == 0)
		error = request_port(POS_REG2_PORT);
	if (error != 0)
		// Root refused has nothing to gain from being told to be root.
		refuse_port_access(error, error == EPERM && !is_root());
}
