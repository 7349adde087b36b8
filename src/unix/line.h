// A line of text put together before it goes out, so that it takes one
// write and nothing from another writer can land inside it. No C library:
// the library-free layers and the NetBSD one use it too.
#ifndef QUIMBEL_UNIX_LINE_H
#define QUIMBEL_UNIX_LINE_H

#include "../quimbel.h"

// Long enough for the longest line any layer writes: NetBSD's, when
// /dev/drvctl cannot be asked, with the error's words and the advice.
constexpr unsigned LINE_ROOM = 160;

struct line {
	char text[LINE_ROOM];
	unsigned length;
};

// What does not fit is cut off. Static, so that each program's copy folds
// into its callers: smaller code in the library-free builds.
static inline void append(line &to, char c)
{
	if (to.length < LINE_ROOM)
		to.text[to.length++] = c;
}

static inline void append(line &to, const char *text)
{
	while (*text != '\0')
		append(to, *text++);
}

// A number in decimal, such as an error number the kernel gave.
static inline void append_number(line &to, unsigned number)
{
	char digits[10];
	unsigned start = sizeof digits;

	do {
		digits[--start] = static_cast<char>('0' + number % 10);
		number /= 10;
	} while (number != 0 && start > 0);
	while (start < sizeof digits)
		append(to, digits[start++]);
}

// Writes the line to standard error and ends the process with status.
[[noreturn]] static inline void say_and_end(const line &said, int status)
{
	write_stderr(said.text, said.length);
	end_process(status);
}

#endif
