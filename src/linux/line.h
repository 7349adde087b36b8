// A line of text put together before it goes out, so that it takes one
// write and nothing from another writer can land inside it. No C library:
// the library-free layers use it too.
#ifndef QUIMBEL_LINUX_LINE_H
#define QUIMBEL_LINUX_LINE_H

// Long enough for the longest line any layer writes, the refusal with its
// error number included.
constexpr unsigned LINE_ROOM = 128;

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

#endif
