#include "quimbel.h"

// In one write, so that no other writer's text lands inside it.
void show_usage()
{
	write_stdout("\n\nUsage: QUIMBEL >portno<\n\n"
		     "Where portno is the port number you wish the\n"
		     "PS/2 system board parallel port set to.\n"
		     "It must be either 278 or 378\n\n\n");
	end_process(USAGE_STATUS);
}
