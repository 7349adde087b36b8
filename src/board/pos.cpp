// The POS register sequence: enter setup, select address and mode, leave setup.
#include "board.h"

void set_board_parallel_port(int portno)
{
	const unsigned select_mask = portno == 278 ? SELECT_278_MASK : SELECT_378_MASK;

	port_out(BOARD_SETUP_PORT, port_in(BOARD_SETUP_PORT) & ENTER_SETUP_MASK);
	port_out(POS_REG2_PORT, (port_in(POS_REG2_PORT) | PARALLEL_FIELD) & select_mask);
	// Read afresh: the board may have changed the other bits in setup mode.
	port_out(BOARD_SETUP_PORT, port_in(BOARD_SETUP_PORT) | LEAVE_SETUP_BIT);
}
