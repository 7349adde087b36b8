#include "quimbel.h"

// "\nParallel port set to %dh\nBi-Directional mode\n\n"
bool print_confirmation(int portno)
{
	char digits[12];
	unsigned start = sizeof digits;
	unsigned magnitude = portno < 0 ? 0u - static_cast<unsigned>(portno) : static_cast<unsigned>(portno);

	do {
		digits[--start] = static_cast<char>('0' + magnitude % 10);
		magnitude /= 10;
	} while (magnitude != 0);
	if (portno < 0)
		digits[--start] = '-';

	return write_stdout("\nParallel port set to ") &&
	       write_stdout(digits + start, sizeof digits - start) &&
	       write_stdout("h\nBi-Directional mode\n\n");
}
