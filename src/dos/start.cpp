// Start-up under DOS: the .COM entry at 100h, then the command tail in the
// PSP split into words and handed to main.
#include "../quimbel.h"

// A .COM starts with CS = DS = ES = SS, IP = 100h and SP near the segment
// top. The compiled code is 32-bit with 16-bit prefixes: it relies on a
// clear direction flag and addresses the stack through ESP, whose upper
// half DOS leaves as it found it. .bss is not in the file, and memory here
// may still hold what the previous program left, so it is zeroed.
asm(R"(
	.section .dos_entry, "ax", @progbits
	.globl dos_entry
dos_entry:
	cld
	movzwl %sp, %esp
	movw $__bss_start, %di
	movw $__bss_end, %cx
	subw %di, %cx
	xorb %al, %al
	rep stosb
	calll dos_start
	.text
)");

namespace {

constexpr unsigned TAIL_ROOM = 126;   // 81h-FEh, then the carriage return at FFh at the latest
constexpr unsigned MAX_WORDS = (TAIL_ROOM + 1) / 2;

} // namespace

// The command tail in the PSP, at 80h (its length) and 81h; com.ld places them.
extern "C" unsigned char dos_tail_length;
extern "C" char dos_tail[TAIL_ROOM + 1];

namespace {

bool is_blank(char c)
{
	return c == ' ' || c == '\t';
}

// Splits the command tail in place as DOS C programs do: blanks and tabs
// separate words, and a double-quoted stretch, blanks included, belongs to
// its word with the quotes removed. Returns the number of words.
int split_words(char *tail, unsigned length, char **words)
{
	if (length > TAIL_ROOM)
		length = TAIL_ROOM;
	const char *const end = tail + length;

	const char *in = tail;
	char *out = tail;   // the words, closed up; never ahead of in
	int count = 0;
	for (;;) {
		while (in != end && is_blank(*in))
			in++;
		if (in == end || *in == '\r')
			return count;

		words[count++] = out;
		bool quoted = false;
		for (; in != end && *in != '\r' && (quoted || !is_blank(*in)); in++) {
			if (*in == '"')
				quoted = !quoted;
			else
				*out++ = *in;
		}
		if (in != end && *in != '\r')
			in++;
		*out++ = '\0';
	}
}

} // namespace

// The program's own main, reached through its symbol: C++ does not let a
// program call main by name.
int program_main(int argc, char *argv[]) asm("main");

extern "C" [[noreturn]] __attribute__((externally_visible)) void dos_start()
{
	char no_name[1] = {};
	char *argv[1 + MAX_WORDS + 1];

	argv[0] = no_name;   // never read; DOS before 3.0 has no name to give
	const int argc = 1 + split_words(dos_tail, dos_tail_length, argv + 1);
	argv[argc] = nullptr;
	end_process(program_main(argc, argv));
}
