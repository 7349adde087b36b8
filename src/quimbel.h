// The command front end and the process services it rests on.
#ifndef QUIMBEL_H
#define QUIMBEL_H

constexpr int USAGE_STATUS = 255;
constexpr int SET_STATUS = 0;            // board set, confirmation written
constexpr int UNTOLD_STATUS = 2;         // board set, confirmation not written in full
constexpr int NO_ACCESS_STATUS = 1;      // the board left alone: no bus, or no right to its ports

// Front end.
[[noreturn]] void show_usage();
int decimal_value(const char *text);
bool print_confirmation(int portno);

// Process services, one implementation for each target.
// Writes text to standard output, each '\n' as the platform's line end.
// True when all of it was written.
bool write_stdout(const char *text, unsigned length);
// One attempt to write text to standard error: there is nowhere left to
// report a failure to.
void write_stderr(const char *text, unsigned length);
[[noreturn]] void end_process(int status);

template <unsigned N>
inline bool write_stdout(const char (&text)[N])
{
	return write_stdout(text, N - 1);
}

#endif
