// An error number in the words of the system's own C library, for the
// refusal lines; one table for each kernel's numbers.
#ifndef QUIMBEL_UNIX_ERRNO_WORDS_H
#define QUIMBEL_UNIX_ERRNO_WORDS_H

#include "line.h"

// The words for error, or nullptr for one the table does not hold.
const char *errno_words(int error);

// Its words, or "error 38" for one the table does not hold.
static inline void append_error(line &to, int error)
{
	const char *words = errno_words(error);
	if (words != nullptr) {
		append(to, words);
		return;
	}
	append(to, "error ");
	append_number(to, static_cast<unsigned>(error));
}

#endif
