// Port access on a processor without an I/O port space. claim_board_ports()
// refuses there, so these are never reached.
#include "board.h"

unsigned port_in(unsigned short /*port*/)
{
	return 0xff;
}

void port_out(unsigned short /*port*/, unsigned /*value*/)
{
}
