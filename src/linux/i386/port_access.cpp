// Asks the kernel for the two board ports, and only those: ioperm, never iopl.
#include "../../board/board.h"
#include "../refusal.h"
#include "syscall.h"

void claim_board_ports()
{
	long result = sys_ioperm(BOARD_SETUP_PORT, 1, 1);
	if (result == 0)
		result = sys_ioperm(POS_REG2_PORT, 1, 1);
	if (result != 0)
		refuse_port_access(static_cast<int>(-result));
}
