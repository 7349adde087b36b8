#include "quimbel.h"

void show_usage()
{
	write_stdout("\n\nUsage: QUIMBEL >portno<\n\n");
	write_stdout("Where portno is the port number you wish the\n");
	write_stdout("PS/2 system board parallel port set to.\n");
	write_stdout("It must be either 278 or 378\n\n\n");
	end_process(USAGE_STATUS);
}
