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
int ending_status = -1;

struct process_ended {};

std::string refusal(int error)
{
	error_stream.clear();
	ending_status = -1;
	try {
		refuse_port_access(error);
	} catch (const process_ended &) {
	}
	return error_stream;
}

} // namespace

void write_stderr(const char *text, unsigned length)
{
	error_stream.append(text, length);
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
	for (const int error : {EPERM, EINVAL, ENOSYS, EIO}) {
		EXPECT_EQ(refusal(error), refusal_line(std::strerror(error))) << "errno " << error;
		EXPECT_EQ(ending_status, NO_ACCESS_STATUS);
	}
}

TEST(refusal, gives_the_number_of_any_other_error)
{
	const struct {
		int error;
		const char *text;
	} cases[] = {{EACCES, "error 13"}, {ENOMEM, "error 12"}, {EFAULT, "error 14"}, {1000, "error 1000"},
		     {4095, "error 4095"}};
	for (const auto &c : cases) {
		EXPECT_EQ(refusal(c.error), refusal_line(c.text)) << "errno " << c.error;
		EXPECT_EQ(ending_status, NO_ACCESS_STATUS);
	}
}
