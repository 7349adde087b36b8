// libFuzzer over the whole front end and the register sequence. The input is
// a command line; every run must end in exactly one of two ways:
//   (a) the usage text, status 255, no port touched, or
//   (b) the confirmation for 278 or 378, status 0, the six accesses,
// and (b) exactly when there is one argument that names 278 or 378 by
// reference_port() below, which does not use the program's own converter.
#include "../../src/board/board.h"
#include "../../src/quimbel.h"
#include "../messages.h"

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// src/main.cpp, compiled for this target with main renamed.
int quimbel_main(int argc, char *argv[]);

namespace {

// Ends each argument; bytes after the last one make one more argument.
// So "" has none, "\x1f" one empty argument, "278" one, "278\x1f378" two.
constexpr char ARGUMENT_END = '\x1f';

constexpr unsigned POWER_ON_SETUP = 0xff;
constexpr unsigned POWER_ON_POS2 = 0x9f;

struct access {
	bool write;
	unsigned port;
	unsigned value;
};

// What one run did, as seen through the process services and the board.
struct run_record {
	std::string out;
	int status = -1;
	int claims = 0;
	bool unclaimed_access = false;
	std::vector<access> accesses;
	unsigned setup = POWER_ON_SETUP;
	unsigned pos2 = POWER_ON_POS2;
};

run_record record;
std::jmp_buf run_end;

std::vector<std::string> split_arguments(const std::uint8_t *data, std::size_t size)
{
	std::vector<std::string> args;
	std::string current;
	for (std::size_t i = 0; i < size; i++) {
		if (data[i] == static_cast<std::uint8_t>(ARGUMENT_END)) {
			args.push_back(current);
			current.clear();
		} else {
			current.push_back(static_cast<char>(data[i]));
		}
	}
	if (!current.empty())
		args.push_back(current);
	return args;
}

// The conversion rules, applied to the text the program sees (up to the first
// NUL): blanks and tabs, at most one sign, then digits; the rest is ignored.
// The digits are compared as text with their leading zeros dropped, so a run
// of any length is judged exactly. Gives 278, 378, or 0 for anything else.
int reference_port(const std::string &arg)
{
	const std::string text = arg.substr(0, arg.find('\0'));
	std::size_t i = 0;
	while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
		i++;
	bool negative = false;
	if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
		negative = text[i] == '-';
		i++;
	}
	const std::size_t first = i;
	while (i < text.size() && text[i] >= '0' && text[i] <= '9')
		i++;
	std::string digits = text.substr(first, i - first);
	digits.erase(0, digits.find_first_not_of('0'));

	if (negative)
		return 0;
	if (digits == "278")
		return 278;
	if (digits == "378")
		return 378;
	return 0;
}

std::string shown(const std::vector<std::string> &args)
{
	std::string text = std::to_string(args.size()) + " argument(s):";
	for (const std::string &a : args) {
		text += " \"";
		for (const char c : a) {
			const auto byte = static_cast<unsigned char>(c);
			if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
				text += c;
			} else {
				char escape[8];
				std::snprintf(escape, sizeof escape, "\\x%02x", byte);
				text += escape;
			}
		}
		text += "\"";
	}
	return text;
}

void require(bool holds, const char *what, const std::vector<std::string> &args)
{
	if (holds)
		return;
	std::fprintf(stderr, "invariant broken: %s\n  %s\n  status %d, %zu port accesses, %d claims\n", what,
		     shown(args).c_str(), record.status, record.accesses.size(), record.claims);
	std::abort();
}

bool six_accesses_for(int portno)
{
	const unsigned pos2 = (POWER_ON_POS2 & 0x1f) | (portno == 278 ? 0x40 : 0x20);
	const access expected[] = {
		{false, 0x94, POWER_ON_SETUP},	    {true, 0x94, POWER_ON_SETUP & 0x7f},
		{false, 0x102, POWER_ON_POS2},	    {true, 0x102, pos2},
		{false, 0x94, POWER_ON_SETUP & 0x7f}, {true, 0x94, POWER_ON_SETUP},
	};
	if (record.accesses.size() != 6)
		return false;
	for (std::size_t i = 0; i < 6; i++) {
		const access &got = record.accesses[i];
		if (got.write != expected[i].write || got.port != expected[i].port || got.value != expected[i].value)
			return false;
	}
	return true;
}

} // namespace

// Process services: record, and go back to the fuzzer instead of exiting.
bool write_stdout(const char *text, unsigned length)
{
	record.out.append(text, length);
	return true;
}

void end_process(int status)
{
	record.status = status;
	std::longjmp(run_end, 1);
}

// The board: two registers from power-on, every access recorded.
void claim_board_ports()
{
	record.claims++;
}

unsigned port_in(unsigned short port)
{
	unsigned value = 0xff;
	if (port == BOARD_SETUP_PORT)
		value = record.setup;
	else if (port == POS_REG2_PORT)
		value = record.pos2;
	record.accesses.push_back({false, port, value});
	record.unclaimed_access |= record.claims == 0;
	return value;
}

void port_out(unsigned short port, unsigned value)
{
	record.accesses.push_back({true, port, value});
	record.unclaimed_access |= record.claims == 0;
	if (port == BOARD_SETUP_PORT)
		record.setup = value & 0xff;
	else if (port == POS_REG2_PORT)
		record.pos2 = value & 0xff;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::vector<std::string> args = split_arguments(data, size);
	static char program_name[] = "quimbel";
	std::vector<char *> argv = {program_name};
	std::vector<std::string> arg_storage = args;
	for (std::string &a : arg_storage)
		argv.push_back(&a[0]);
	argv.push_back(nullptr);

	record = run_record();
	if (setjmp(run_end) == 0) {
		quimbel_main(static_cast<int>(argv.size() - 1), argv.data());
		require(false, "the front end returned without ending the process", args);
	}

	const int portno = args.size() == 1 ? reference_port(args[0]) : 0;
	if (portno == 0) {
		require(record.status == USAGE_STATUS, "rejected line: status is not 255", args);
		require(record.out == usage_text, "rejected line: output is not the usage text", args);
		require(record.claims == 0 && record.accesses.empty(), "rejected line: the board was touched", args);
	} else {
		require(record.status == SET_STATUS, "accepted line: status is not 0", args);
		require(record.out == confirmation(portno),
			"accepted line: output is not the confirmation", args);
		require(record.claims == 1 && !record.unclaimed_access,
			"accepted line: ports not claimed exactly once, before the first access", args);
		require(six_accesses_for(portno), "accepted line: not the six accesses for the port", args);
	}
	return 0;
}
