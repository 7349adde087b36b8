// Process services under DOS, through INT 21h.
#include "../quimbel.h"

namespace {

constexpr unsigned short DOS_WRITE = 0x4000;   // AH = 40h: write to a handle
constexpr unsigned short DOS_EXIT = 0x4c00;    // AH = 4Ch: end with the status in AL
constexpr unsigned short STDOUT_HANDLE = 1;

// One write to standard output: true when DOS took every byte. A full disk
// shows as a short count, not as an error.
bool dos_write(const char *text, unsigned short length)
{
	unsigned short written;
	bool failed;

	asm volatile("int $0x21"
		     : "=a"(written), "=@ccc"(failed)
		     : "a"(DOS_WRITE), "b"(STDOUT_HANDLE), "c"(length), "d"(text)
		     : "memory");
	return !failed && written == length;
}

} // namespace

// Each '\n' goes out as CR LF. DOS takes a write of no bytes as an order to
// cut a file short at its current position, so empty stretches are skipped.
bool write_stdout(const char *text, unsigned length)
{
	const char *const end = text + length;

	while (text != end) {
		const char *stop = text;
		while (stop != end && *stop != '\n')
			stop++;
		if (stop != text && !dos_write(text, static_cast<unsigned short>(stop - text)))
			return false;
		if (stop == end)
			return true;
		if (!dos_write("\r\n", 2))
			return false;
		text = stop + 1;
	}
	return true;
}

void end_process(int status)
{
	asm volatile("int $0x21" : : "a"(DOS_EXIT | (status & 0xff)));
	__builtin_unreachable();
}
