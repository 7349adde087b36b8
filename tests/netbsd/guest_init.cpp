// /mnt/INIT of the NetBSD test guest: process 1, started by the kit's
// kernel with the FAT disk mounted on /mnt. Runs one case for each line of
// /mnt/CASES, writes each run's status and output to /mnt/RESULTS, and
// reboots (QEMU -no-reboot then exits). Before each run it writes the run's
// number to MARKER_PORT, so that QEMU's I/O trace tells the runs apart.
//
// A line is WHO STDOUT PROGRAM =HEX...: WHO root, or user (setuid in the
// child); STDOUT file, closed, or gone (a pipe whose reader has gone); the
// program's path; then one "=HEX" word for each argument, its bytes in hex
// ("=" alone is ""). The line "securelevel N" is no run: it sets
// kern.securelevel, which process 1 alone may lower again.
//
// Run as any other process (the control program of a case), it writes
// "control" to standard output with SIGPIPE left as the kernel gives it.
//
// No C library: the program's own NetBSD system calls, and a few more.
#include "netbsd/i386/syscall.h"

namespace {

constexpr long SYS_FORK = 2;
constexpr long SYS_READ = 3;
constexpr long SYS_GETPID = 20;
constexpr long SYS_SETUID = 23;
constexpr long SYS_EXECVE = 59;
constexpr long SYS_DUP2 = 90;
constexpr long SYS_REBOOT = 208;
constexpr long SYS_WAIT4 = 449;   // __wait450
constexpr long SYS_PIPE2 = 453;

constexpr int O_WRONLY_MODE = 1;
constexpr int O_RDWR_MODE = 2;
constexpr int O_CREAT_TRUNC = 0x600;
constexpr unsigned short MARKER_PORT = 0xe9;
constexpr long NOBODY = 32767;

char cases[1 << 17];
char results[1 << 18];
unsigned long results_length = 0;
char arguments[1 << 16];

void add(const char *text, unsigned long length)
{
	for (unsigned long i = 0; i < length && results_length < sizeof results; i++)
		results[results_length++] = text[i];
}

void add(const char *text)
{
	unsigned long length = 0;
	while (text[length] != '\0')
		length++;
	add(text, length);
}

void add_number(long number)
{
	char digits[12];
	unsigned n = sizeof digits;
	const bool negative = number < 0;
	unsigned long value = negative ? static_cast<unsigned long>(-number) : static_cast<unsigned long>(number);
	do {
		digits[--n] = static_cast<char>('0' + value % 10);
		value /= 10;
	} while (value != 0);
	if (negative)
		digits[--n] = '-';
	add(digits + n, sizeof digits - n);
}

void add_hex(const char *bytes, long length)
{
	static const char digits[] = "0123456789abcdef";
	if (length <= 0)
		add("-");
	for (long i = 0; i < length; i++) {
		const unsigned char c = static_cast<unsigned char>(bytes[i]);
		add(&digits[c >> 4], 1);
		add(&digits[c & 15], 1);
	}
}

long sys_read(int fd, char *buffer, unsigned long length)
{
	return netbsd_call(SYS_READ, {fd, word(buffer), static_cast<long>(length)});
}

long sys_dup2(int from, int to)
{
	return netbsd_call(SYS_DUP2, {from, to});
}

// Ends the run: the kernel syncs /mnt, unmounts it and resets.
[[noreturn]] void finish(const char *why)
{
	if (why != nullptr) {
		add("quimbel-guest-error ");
		add(why);
		add("\n");
	}
	const long file = sys_open("/mnt/RESULTS", O_WRONLY_MODE | O_CREAT_TRUNC);
	if (file >= 0) {
		sys_write(static_cast<int>(file), results, results_length);
		sys_close(static_cast<int>(file));
	}
	sys_write(1, results, results_length);
	netbsd_call(SYS_REBOOT, {0, 0});
	for (;;) {
	}
}

void mark(unsigned value)
{
	asm volatile("outb %b0, %w1" : : "a"(static_cast<unsigned char>(value)), "d"(MARKER_PORT));
}

// The whole of a file of the disk, read into buffer and ended by a null;
// its length.
long slurp(const char *path, char *buffer, unsigned long room)
{
	const long fd = sys_open(path, O_RDONLY_MODE);
	if (fd < 0)
		return fd;
	long length = 0;
	for (long n; (n = sys_read(static_cast<int>(fd), buffer + length, room - 1 - static_cast<unsigned long>(length))) > 0;)
		length += n;
	sys_close(static_cast<int>(fd));
	buffer[length] = '\0';
	return length;
}

int hex_digit(char c)
{
	return c <= '9' ? c - '0' : c - 'a' + 10;
}

bool same(const char *word_start, const char *text)
{
	while (*text != '\0' && *word_start == *text) {
		word_start++;
		text++;
	}
	return *text == '\0' && (*word_start == ' ' || *word_start == '\0');
}

// Splits line (ended by a null) at blanks into words, at most room.
unsigned split(char *line, char **words, unsigned room)
{
	unsigned count = 0;
	while (*line != '\0' && count < room) {
		while (*line == ' ')
			*line++ = '\0';
		if (*line == '\0')
			break;
		words[count++] = line;
		while (*line != ' ' && *line != '\0')
			line++;
	}
	return count;
}

void set_securelevel(const char *text)
{
	int level = 0;
	while (*text >= '0' && *text <= '9')
		level = level * 10 + (*text++ - '0');
	static const int name[] = {1, 9};
	const long set = sys_sysctl(name, 2, nullptr, nullptr, &level, sizeof level);
	add("quimbel-guest-securelevel ");
	add_number(level);
	add(" ");
	add_number(set);
	add("\n");
}

// In the child: standard output as the case asks, the user, the program.
[[noreturn]] void start(char **words, unsigned count, int out, int err)
{
	const long nothing = sys_open("/dev/null", O_RDONLY_MODE);
	if (nothing < 0 || sys_dup2(static_cast<int>(nothing), 0) < 0 || sys_dup2(err, 2) < 0)
		sys_exit(121);
	if (same(words[1], "file")) {
		if (sys_dup2(out, 1) < 0)
			sys_exit(121);
	} else if (same(words[1], "closed")) {
		sys_close(1);
	} else if (same(words[1], "gone")) {
		int ends[2];
		if (netbsd_call(SYS_PIPE2, {word(ends), 0}) < 0 || sys_close(ends[0]) < 0 || sys_dup2(ends[1], 1) < 0)
			sys_exit(121);
		sys_close(ends[1]);
	} else {
		sys_exit(121);
	}
	sys_close(out);
	sys_close(err);
	sys_close(static_cast<int>(nothing));
	// As a shell leaves it, so that only the program can keep a reader
	// that has gone from killing it.
	sys_set_signal(SIGPIPE_NUMBER, SIG_DFL_HANDLER);
	if (same(words[0], "user")) {
		if (netbsd_call(SYS_SETUID, {NOBODY}) < 0)
			sys_exit(120);
	} else if (!same(words[0], "root")) {
		sys_exit(120);
	}

	char *argv[64];
	unsigned argc = 0;
	unsigned long used = 0;
	argv[argc++] = words[2];
	for (unsigned i = 3; i < count && argc < 63; i++) {
		argv[argc++] = arguments + used;
		for (const char *hex = words[i] + 1; hex[0] != '\0' && hex[1] != '\0' && used < sizeof arguments - 1; hex += 2)
			arguments[used++] = static_cast<char>(hex_digit(hex[0]) * 16 + hex_digit(hex[1]));
		arguments[used++] = '\0';
	}
	argv[argc] = nullptr;
	char *environment[] = {nullptr};
	netbsd_call(SYS_EXECVE, {word(words[2]), word(argv), word(environment)});
	sys_exit(127);
}

void run(unsigned number, char **words, unsigned count)
{
	const long out = sys_open("/mnt/OUT", O_RDWR_MODE | O_CREAT_TRUNC);
	const long err = sys_open("/mnt/ERR", O_RDWR_MODE | O_CREAT_TRUNC);
	if (out < 0 || err < 0 || count < 3)
		finish("open /mnt/OUT and /mnt/ERR");

	mark(number);
	// The child's pid in the parent, 1 in the child (the kernel tells them
	// apart in edx): this is process 1, so the child is the other one.
	const long pid = netbsd_call(SYS_FORK, {0});
	if (pid < 0)
		finish("fork");
	if (netbsd_call(SYS_GETPID, {0}) != 1)
		start(words, count, static_cast<int>(out), static_cast<int>(err));
	int status = 0;
	if (netbsd_call(SYS_WAIT4, {pid, word(&status), 0, 0}) != pid)
		finish("wait4");
	sys_close(static_cast<int>(out));
	sys_close(static_cast<int>(err));
	const int code = (status & 0x7f) == 0 ? (status >> 8) & 0xff : 1000 + (status & 0x7f);

	static char output[1 << 15];
	add("quimbel-run ");
	add_number(number);
	add(" status ");
	add_number(code);
	add(" out ");
	add_hex(output, slurp("/mnt/OUT", output, sizeof output));
	add(" err ");
	add_hex(output, slurp("/mnt/ERR", output, sizeof output));
	add("\n");
}

} // namespace

int main()
{
	if (netbsd_call(SYS_GETPID, {0}) != 1) {
		static const char line[] = "control\n";
		sys_set_signal(SIGPIPE_NUMBER, SIG_DFL_HANDLER);
		return sys_write(1, line, sizeof line - 1) < 0 ? 3 : 0;
	}

	// The marker port alone, for this process: a child starts without it.
	unsigned long map[IOMAP_WORDS];
	for (unsigned long &bits : map)
		bits = ~0UL;
	map[MARKER_PORT / 32] &= ~(1UL << (MARKER_PORT % 32));
	i386_ioperm_args ioperm = {map};
	if (sys_sysarch(I386_SET_IOPERM, &ioperm) != 0)
		finish("sysarch I386_SET_IOPERM for the marker port");

	if (slurp("/mnt/CASES", cases, sizeof cases) < 0)
		finish("open /mnt/CASES");
	add("quimbel-guest-start\n");
	unsigned number = 0;
	for (char *line = cases; *line != '\0';) {
		char *end = line;
		while (*end != '\n' && *end != '\0')
			end++;
		const bool last = *end == '\0';
		*end = '\0';
		char *words[80];
		const unsigned count = split(line, words, 80);
		if (count == 2 && same(words[0], "securelevel"))
			set_securelevel(words[1]);
		else if (count > 0)
			run(number++, words, count);
		if (last)
			break;
		line = end + 1;
	}
	mark(number);
	add("quimbel-guest-end ");
	add_number(number);
	add("\n");
	finish(nullptr);
}
