// What the program writes on standard output, as the tests expect it.
#ifndef QUIMBEL_TEST_MESSAGES_H
#define QUIMBEL_TEST_MESSAGES_H

#include <string>

inline const std::string usage_text = "\n\nUsage: QUIMBEL >portno<\n\n"
				      "Where portno is the port number you wish the\n"
				      "PS/2 system board parallel port set to.\n"
				      "It must be either 278 or 378\n\n\n";

inline std::string confirmation(int portno)
{
	return "\nParallel port set to " + std::to_string(portno) + "h\nBi-Directional mode\n\n";
}

#endif
