// The refusal line for each error ioperm can give, and for any other, with
// process services that record what goes to standard error and the status.
// The words come from a table of the program's own (it may have no C
// library); the C library's strerror is the witness that they match.
#include "../src/linux/refusal.h"
#include "../src/quimbel.h"
#include "messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

std::string error_stream;
int error_writes = 0;
int ending_status = -1;

struct process_ended {};

template <typename Refuse>
std::string refusal(Refuse refuse)
{
	error_stream.clear();
	error_writes = 0;
	ending_status = -1;
	try {
		refuse();
	} catch (const process_ended &) {
	}
	// One write: another writer on the same stream cannot split it.
	EXPECT_EQ(error_writes, 1) << error_stream;
	return error_stream;
}

std::string refusal(int error, bool advise_root)
{
	return refusal([=] { refuse_port_access(error, advise_root); });
}

} // namespace

void write_stderr(const char *text, unsigned length)
{
	error_stream.append(text, length);
	error_writes++;
}

void end_process(int status)
{
	ending_status = status;
	throw process_ended{};
}

bool write_stdout(const char * /*text*/, unsigned /*length*/)
{
	ADD_FAILURE() << "the refusal wrote to standard output";
	return false;
}

TEST(refusal, gives_the_c_library_words_for_what_ioperm_can_give)
{
	for (const int error : {EPERM, EINVAL, ENOSYS, EIO, ENOMEM}) {
		EXPECT_EQ(refusal(error, false), refusal_line(std::strerror(error))) << "errno " << error;
		EXPECT_EQ(ending_status, NO_ACCESS_STATUS);
		EXPECT_EQ(refusal(error, true), refusal_line(std::strerror(error), true)) << "errno " << error;
	}
}

TEST(refusal, gives_the_number_of_any_other_error)
{
	const struct {
		int error;
		const char *text;
	} cases[] = {{EACCES, "error 13"}, {EFAULT, "error 14"}, {1000, "error 1000"},
		     {4095, "error 4095"}};
	for (const auto &c : cases) {
		EXPECT_EQ(refusal(c.error, false), refusal_line(c.text)) << "errno " << c.error;
		EXPECT_EQ(ending_status, NO_ACCESS_STATUS);
	}
}

TEST(refusal, without_micro_channel_names_what_it_looked_for)
{
	EXPECT_EQ(refusal(refuse_without_micro_channel), no_micro_channel_bus_text);
	EXPECT_EQ(ending_status, NO_ACCESS_STATUS);
}
