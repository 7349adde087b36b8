// This processor has no I/O port space to ask for.
#include "../board/board.h"
#include "refusal.h"

#include <cerrno>

void claim_board_ports()
{
	refuse_port_access(ENOSYS, false);
}
