// QUIMBEL.COM as one translation unit, so that -fwhole-program can inline
// and drop across the front end, the register sequence and the DOS layer.
#include "../main.cpp"
#include "../usage.cpp"
#include "../decimal.cpp"
#include "../confirm.cpp"
#include "../board/pos.cpp"
#include "../board/ports_x86.cpp"
#include "port_access.cpp"
#include "process.cpp"
#include "start.cpp"
