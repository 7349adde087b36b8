// quimbel: move the PS/2 system board's parallel port to 278h or 378h and
// make it bi-directional.
#include "quimbel.h"
#include "board/board.h"

int main(int argc, char *argv[])
{
	if (argc != 2)
		show_usage();

	const int portno = decimal_value(argv[1]);
	if (portno != 278 && portno != 378)
		show_usage();

	claim_board_ports();
	set_board_parallel_port(portno);
	end_process(print_confirmation(portno) ? SET_STATUS : UNTOLD_STATUS);
}
