// Real-mode DOS reaches every I/O port without asking.
#include "../board/board.h"

void claim_board_ports()
{
}
