// The PS/2 system board's parallel port, set through its POS registers.
#ifndef QUIMBEL_BOARD_H
#define QUIMBEL_BOARD_H

// System board enable/setup register: bit 7 clear puts the board in setup
// mode, where its POS registers answer.
constexpr unsigned short BOARD_SETUP_PORT = 0x94;
// System board POS register 2: bit 7 is the parallel port mode (0 is
// bi-directional), bits 6-5 its address select.
constexpr unsigned short POS_REG2_PORT = 0x102;

constexpr unsigned ENTER_SETUP_MASK = 0x7f;   // clears bit 7 of the setup register
constexpr unsigned LEAVE_SETUP_BIT = 0x80;    // sets it again
constexpr unsigned PARALLEL_FIELD = 0xe0;     // bits 7-5 of POS register 2
constexpr unsigned SELECT_278_MASK = 0x5f;    // bi-directional, address select 10b
constexpr unsigned SELECT_378_MASK = 0x3f;    // bi-directional, address select 01b

// Moves the parallel port to 278h or 378h in bi-directional mode.
// portno is 278 or 378; the caller has checked it.
void set_board_parallel_port(int portno);

// One byte-wide read or write of the I/O port space.
unsigned port_in(unsigned short port);
void port_out(unsigned short port, unsigned value);

// Gets the right to reach BOARD_SETUP_PORT and POS_REG2_PORT where the
// platform asks for one. Returns only with that right; otherwise it says why
// on the error stream and ends the process with status 1.
void claim_board_ports();

#endif
