// A software PS/2 system board in place of the real ports. It models the
// setup register at 94h and POS register 2 at 102h, which answers only while
// the board is in setup mode, and logs every access on standard error.
#include "../board/board.h"
#include "../linux/environment.h"
#include "../unix/line.h"
#include "../quimbel.h"

namespace {

constexpr int BAD_SETTING_STATUS = 1;
constexpr unsigned FLOATING_BUS = 0xff;       // what a read finds where nothing answers
constexpr unsigned POWER_ON_SETUP = 0xff;     // normal operation
constexpr unsigned POWER_ON_POS2 = 0x9f;      // port at 3BCh, compatible mode

// The board's registers: hardware state, so it lives as long as the process.
struct board_model {
	unsigned setup = POWER_ON_SETUP;
	unsigned pos2 = POWER_ON_POS2;
};

board_model board;

bool in_setup_mode()
{
	return (board.setup & LEAVE_SETUP_BIT) == 0;
}

char hex_digit(unsigned value)
{
	return "0123456789ABCDEF"[value & 0xf];
}

void append_byte(line &to, unsigned value)
{
	append(to, hex_digit(value >> 4));
	append(to, hex_digit(value));
}

// "in 94h FFh", "out 102h 3Fh"
void log_access(const char *direction, unsigned short port, unsigned value)
{
	line said{{}, 0};
	append(said, direction);
	append(said, ' ');
	bool leading = true;
	for (int shift = 12; shift >= 0; shift -= 4) {
		const unsigned digit = (port >> shift) & 0xf;
		if (digit == 0 && leading && shift > 0)
			continue;
		leading = false;
		append(said, hex_digit(digit));
	}
	append(said, "h ");
	append_byte(said, value);
	append(said, "h\n");
	write_stderr(said.text, said.length);
}

int hex_value(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	return -1;
}

// A power-on value from the environment, or fallback when the name is unset.
unsigned power_on_value(const char *name, unsigned fallback)
{
	const char *text = environment_value(name);
	if (text == nullptr)
		return fallback;

	// Two digits and the end: text[1] is read only where text[0] is a digit.
	if (hex_value(text[0]) >= 0 && hex_value(text[1]) >= 0 && text[2] == '\0')
		return static_cast<unsigned>(hex_value(text[0]) * 16 + hex_value(text[1]));

	// The register's own power-on value as the example, in one write.
	line said{{}, 0};
	append(said, "quimbel-emulated: ");
	append(said, name);
	append(said, " must be two hex digits, such as ");
	append_byte(said, fallback);
	append(said, '\n');
	write_stderr(said.text, said.length);
	end_process(BAD_SETTING_STATUS);
}

} // namespace

// Powers the board on, from QUIMBEL_EMULATED_94 and QUIMBEL_EMULATED_102
// where they are set.
void claim_board_ports()
{
	board.setup = power_on_value("QUIMBEL_EMULATED_94", POWER_ON_SETUP);
	board.pos2 = power_on_value("QUIMBEL_EMULATED_102", POWER_ON_POS2);
}

unsigned port_in(unsigned short port)
{
	unsigned value = FLOATING_BUS;

	if (port == BOARD_SETUP_PORT)
		value = board.setup;
	else if (port == POS_REG2_PORT && in_setup_mode())
		value = board.pos2;
	log_access("in", port, value);
	return value;
}

void port_out(unsigned short port, unsigned value)
{
	value &= 0xff;
	log_access("out", port, value);
	if (port == BOARD_SETUP_PORT)
		board.setup = value;
	else if (port == POS_REG2_PORT && in_setup_mode())
		board.pos2 = value;
}
