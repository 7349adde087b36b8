// Asks the kernel for the two board ports, and only those: ioperm, never iopl.
#include "../board/board.h"
#include "refusal.h"

#include <cerrno>
#include <sys/io.h>

void claim_board_ports()
{
	if (ioperm(BOARD_SETUP_PORT, 1, 1) != 0 || ioperm(POS_REG2_PORT, 1, 1) != 0)
		refuse_port_access(errno);
}
