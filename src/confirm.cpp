#include "quimbel.h"

namespace {

constexpr char BEFORE[] = "\nParallel port set to ";
constexpr char AFTER[] = "h\nBi-Directional mode\n\n";
constexpr unsigned DIGITS_ROOM = 11;   // an int's sign and ten digits

unsigned copy(char *to, const char *text)
{
	unsigned length = 0;
	while (text[length] != '\0') {
		to[length] = text[length];
		length++;
	}
	return length;
}

} // namespace

// "\nParallel port set to %dh\nBi-Directional mode\n\n", put together first
// so that it goes out in one write.
bool print_confirmation(int portno)
{
	char digits[DIGITS_ROOM];
	unsigned start = sizeof digits;
	unsigned magnitude = portno < 0 ? 0u - static_cast<unsigned>(portno) : static_cast<unsigned>(portno);

	do {
		digits[--start] = static_cast<char>('0' + magnitude % 10);
		magnitude /= 10;
	} while (magnitude != 0);
	if (portno < 0)
		digits[--start] = '-';

	char text[sizeof BEFORE - 1 + DIGITS_ROOM + sizeof AFTER];
	unsigned length = copy(text, BEFORE);
	while (start < sizeof digits)
		text[length++] = digits[start++];
	length += copy(text + length, AFTER);
	return write_stdout(text, length);
}
