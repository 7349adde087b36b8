// The POS register sequence, run against a port layer that answers scripted
// reads and records every access in order.
#include "../src/board/board.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <ostream>
#include <vector>

namespace {

struct access {
	bool write;
	unsigned port;
	unsigned value;
	bool operator==(const access &other) const
	{
		return write == other.write && port == other.port && value == other.value;
	}
};

std::ostream &operator<<(std::ostream &out, const access &a)
{
	return out << (a.write ? "out " : "in ") << std::hex << a.port << "h " << a.value << "h";
}

std::map<unsigned, std::deque<unsigned>> scripted_reads;
std::vector<access> accesses;

} // namespace

unsigned port_in(unsigned short port)
{
	unsigned value = 0xff;
	auto &reads = scripted_reads[port];
	if (!reads.empty()) {
		value = reads.front();
		reads.pop_front();
	}
	accesses.push_back({false, port, value});
	return value;
}

void port_out(unsigned short port, unsigned value)
{
	accesses.push_back({true, port, value});
}

void claim_board_ports() {}

namespace {

struct sequence_case {
	int portno;
	unsigned setup_read;       // 94h in step 1
	unsigned pos2_read;        // 102h in step 2
	unsigned setup_reread;     // 94h in step 3
	unsigned setup_written;
	unsigned pos2_written;
	unsigned setup_rewritten;
};

std::ostream &operator<<(std::ostream &out, const sequence_case &c)
{
	return out << c.portno << std::hex << " reads " << c.setup_read << "/" << c.pos2_read << "/"
		   << c.setup_reread;
}

class sequence : public ::testing::TestWithParam<sequence_case> {
protected:
	void SetUp() override
	{
		scripted_reads.clear();
		accesses.clear();
	}
};

TEST_P(sequence, six_accesses_in_order_with_their_bytes)
{
	const sequence_case &c = GetParam();
	scripted_reads[0x94] = {c.setup_read, c.setup_reread};
	scripted_reads[0x102] = {c.pos2_read};

	set_board_parallel_port(c.portno);

	const std::vector<access> expected = {
		{false, 0x94, c.setup_read},  {true, 0x94, c.setup_written},
		{false, 0x102, c.pos2_read},  {true, 0x102, c.pos2_written},
		{false, 0x94, c.setup_reread}, {true, 0x94, c.setup_rewritten},
	};
	EXPECT_EQ(accesses, expected);
}

INSTANTIATE_TEST_SUITE_P(
	register_values, sequence,
	::testing::Values(
		// POS register 2 at 00h, FFh and 9Ah: bits 4-0 come through.
		sequence_case{278, 0xff, 0x00, 0x7f, 0x7f, 0x40, 0xff},
		sequence_case{378, 0xff, 0x00, 0x7f, 0x7f, 0x20, 0xff},
		sequence_case{278, 0xff, 0xff, 0x7f, 0x7f, 0x5f, 0xff},
		sequence_case{378, 0xff, 0xff, 0x7f, 0x7f, 0x3f, 0xff},
		sequence_case{278, 0xff, 0x9a, 0x7f, 0x7f, 0x5a, 0xff},
		sequence_case{378, 0xff, 0x9a, 0x7f, 0x7f, 0x3a, 0xff},
		// The setup register already at 7Fh, or at 00h: setup is left all the same.
		sequence_case{278, 0x7f, 0x9a, 0x7f, 0x7f, 0x5a, 0xff},
		sequence_case{378, 0x7f, 0x00, 0x7f, 0x7f, 0x20, 0xff},
		sequence_case{278, 0x00, 0x9a, 0x00, 0x00, 0x5a, 0x80},
		sequence_case{378, 0x00, 0xff, 0x00, 0x00, 0x3f, 0x80},
		// Step 3 uses its own read, not the one of step 1.
		sequence_case{378, 0x5a, 0xc3, 0x12, 0x5a, 0x23, 0x92},
		sequence_case{278, 0xd5, 0xc3, 0x5a, 0x55, 0x43, 0xda}));

} // namespace
