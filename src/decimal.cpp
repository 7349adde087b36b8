#include "quimbel.h"

// Past this the value cannot be 278 or 378 any more, so it stops growing:
// a long run of digits neither overflows nor wraps round to an address.
constexpr int DECIMAL_CEILING = 100000;

// Leading blanks and tabs, one sign, then digits up to the first non-digit.
// No digits gives 0.
int decimal_value(const char *text)
{
	while (*text == ' ' || *text == '\t')
		text++;

	const bool negative = *text == '-';
	if (*text == '-' || *text == '+')
		text++;

	int value = 0;
	for (; *text >= '0' && *text <= '9'; text++)
		if (value < DECIMAL_CEILING)
			value = value * 10 + (*text - '0');

	return negative ? -value : value;
}
