// /init of the test guest. Runs /quimbel once for each line of /cases, each
// run's output and status reported on the serial console, and powers the
// machine off. Before each run it writes the run's number to MARKER_PORT, so
// the emulator's own I/O trace shows which run made which access.
//
// A line of /cases is a mode (root, user, norawio), where standard output
// goes (file, closed, full: /dev/full, gone: a pipe whose reader has gone),
// the program (/quimbel; /init itself, which then writes one line to
// standard output as a program that leaves SIGPIPE alone; or another on the
// initramfs, such as the boot script or busybox) and then one
// "=HEX" word for each argument, the argument's bytes in hex ("=" alone is
// "").
//
// A line "evidence none|proc|sys|both" is no run: it makes the runs after it
// see what a kernel with Micro Channel support shows when its BIOS reported
// the bus, /proc/mca/pos or /sys/devices/mca0 or both, planted on the initramfs.
// No QEMU machine has a Micro Channel bus, and no kernel since 3.5 has the
// support, so the programs' check can only be passed this way; the real proc
// and sys are never mounted over them.
//
// A line "settings =HEX" is no run either: it writes those bytes to
// /etc/default/quimbel, for the package's boot script, which a run then
// starts as the boot does, through /bin/sh.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/io.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <grp.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned short MARKER_PORT = 0xe9;
constexpr uid_t NOBODY = 65534;
constexpr int MAX_RUNS = 250;

int console = -1;

void say(const std::string &line)
{
	const std::string text = line + "\n";
	if (write(console, text.data(), text.size()) < 0)
		_exit(1);
}

[[noreturn]] void power_off(const std::string &why)
{
	if (!why.empty())
		say("quimbel-guest-error " + why + ": " + std::strerror(errno));
	tcdrain(console);
	sync();
	reboot(RB_POWER_OFF);
	_exit(1);
}

void mark(unsigned value)
{
	if (ioperm(MARKER_PORT, 1, 1) != 0)
		power_off("ioperm marker");
	outb(static_cast<unsigned char>(value), MARKER_PORT);
	ioperm(MARKER_PORT, 1, 0);
}

std::string hex(const std::string &bytes)
{
	static const char digits[] = "0123456789abcdef";
	if (bytes.empty())
		return "-";
	std::string text;
	for (unsigned char c : bytes) {
		text += digits[c >> 4];
		text += digits[c & 15];
	}
	return text;
}

std::string unhex(const std::string &text)
{
	std::string bytes;
	for (size_t i = 0; i + 1 < text.size(); i += 2)
		bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
	return bytes;
}

std::string contents(int fd)
{
	std::string text;
	char buffer[4096];
	lseek(fd, 0, SEEK_SET);
	for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
		text.append(buffer, static_cast<size_t>(n));
	return text;
}

// As the host tests do it with setpriv: root, but CAP_SYS_RAWIO gone from
// the bounding and inheritable sets, so execve cannot give it back.
bool drop_rawio()
{
	if (prctl(PR_CAPBSET_DROP, CAP_SYS_RAWIO, 0, 0, 0) != 0)
		return false;
	__user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
	__user_cap_data_struct data[2] = {};
	if (syscall(SYS_capget, &header, data) != 0)
		return false;
	data[CAP_SYS_RAWIO / 32].inheritable &= ~(1u << (CAP_SYS_RAWIO % 32));
	return syscall(SYS_capset, &header, data) == 0;
}

bool become(const std::string &mode)
{
	if (mode == "root")
		return true;
	if (mode == "norawio")
		return drop_rawio();
	if (mode == "user")
		return setgroups(0, nullptr) == 0 && setgid(NOBODY) == 0 && setuid(NOBODY) == 0;
	return false;
}

// Standard output as the case asks; false for a case it does not know.
bool point_stdout(const std::string &where, int file)
{
	if (where == "file")
		return dup2(file, STDOUT_FILENO) == STDOUT_FILENO;
	if (where == "closed")
		return close(STDOUT_FILENO) == 0 || errno == EBADF;
	if (where == "full") {
		const int full = open("/dev/full", O_WRONLY);
		return full >= 0 && dup2(full, STDOUT_FILENO) == STDOUT_FILENO;
	}
	if (where == "gone") {
		int ends[2];
		if (pipe(ends) != 0 || close(ends[0]) != 0)
			return false;
		return dup2(ends[1], STDOUT_FILENO) == STDOUT_FILENO && close(ends[1]) == 0;
	}
	return false;
}

// What a Micro Channel kernel shows, as the line "evidence WHAT" asks:
// proc, /proc/mca/pos; sys, /sys/devices/mca0; both; procdir, the empty
// /proc/mca that a 2.2 kernel makes on any PC; none.
void plant_evidence(const std::string &what)
{
	unlink("/proc/mca/pos");
	rmdir("/proc/mca");
	rmdir("/sys/devices/mca0");
	const bool proc = what == "proc" || what == "both";
	const bool proc_directory = proc || what == "procdir";
	const bool sys = what == "sys" || what == "both";
	if (!proc_directory && !sys && what != "none")
		power_off("unknown evidence " + what);
	mkdir("/proc", 0555);
	mkdir("/sys", 0555);
	mkdir("/sys/devices", 0755);
	bool planted = !proc_directory || mkdir("/proc/mca", 0555) == 0;
	if (planted && proc) {
		const int pos = open("/proc/mca/pos", O_WRONLY | O_CREAT | O_EXCL, 0444);
		planted = pos >= 0 && close(pos) == 0;
	}
	if (!planted || (sys && mkdir("/sys/devices/mca0", 0755) != 0))
		power_off("plant evidence " + what);
	say("quimbel-guest-evidence " + what);
}

void write_settings(const std::string &word)
{
	const std::string bytes = unhex(word.substr(1));
	mkdir("/etc", 0755);
	mkdir("/etc/default", 0755);
	const int settings = open("/etc/default/quimbel", O_WRONLY | O_CREAT | O_TRUNC, 0644);
	if (settings < 0 || write(settings, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
	    close(settings) != 0)
		power_off("write /etc/default/quimbel");
	say("quimbel-guest-settings " + hex(bytes));
}

void run(unsigned number, const std::string &line)
{
	std::vector<std::string> words;
	size_t start = 0;
	while (start < line.size()) {
		size_t end = line.find(' ', start);
		if (end == std::string::npos)
			end = line.size();
		if (end > start)
			words.push_back(line.substr(start, end - start));
		start = end + 1;
	}
	if (words.size() < 3)
		return;
	std::vector<std::string> args = {words[2]};
	for (size_t i = 3; i < words.size(); i++)
		args.push_back(unhex(words[i].substr(1)));

	const int out = open("/run.out", O_RDWR | O_CREAT | O_TRUNC, 0666);
	const int err = open("/run.err", O_RDWR | O_CREAT | O_TRUNC, 0666);
	const int nothing = open("/dev/null", O_RDONLY);
	if (out < 0 || err < 0 || nothing < 0)
		power_off("open run files");

	mark(number);
	const pid_t pid = fork();
	if (pid == 0) {
		dup2(nothing, STDIN_FILENO);
		dup2(err, STDERR_FILENO);
		if (!point_stdout(words[1], out))
			_exit(121);
		// As a shell leaves it, so that only the program can keep a
		// reader that has gone from killing it.
		signal(SIGPIPE, SIG_DFL);
		sigset_t none;
		sigemptyset(&none);
		sigprocmask(SIG_SETMASK, &none, nullptr);
		std::vector<char *> argv;
		for (auto &a : args)
			argv.push_back(a.data());
		argv.push_back(nullptr);
		char *envp[] = {nullptr};
		if (!become(words[0]))
			_exit(120);
		execve(argv[0], argv.data(), envp);
		_exit(127);
	}
	int status = 0;
	if (pid < 0 || waitpid(pid, &status, 0) != pid)
		power_off("fork or wait");
	const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);

	say("quimbel-run " + std::to_string(number) + " status " + std::to_string(code) + " out " +
	    hex(contents(out)) + " err " + hex(contents(err)));
	close(out);
	close(err);
	close(nothing);
}

} // namespace

int main()
{
	// Not the guest's first process: a case's control program.
	if (getpid() != 1) {
		static const char line[] = "control\n";
		return write(STDOUT_FILENO, line, sizeof line - 1) < 0 ? 3 : 0;
	}
	mkdir("/dev", 0755);
	mount("devtmpfs", "/dev", "devtmpfs", 0, nullptr);
	console = open("/dev/ttyS0", O_WRONLY | O_NOCTTY);
	if (console < 0)
		return 1;

	const int cases = open("/cases", O_RDONLY);
	if (cases < 0)
		power_off("open /cases");
	const std::string text = contents(cases);
	close(cases);

	utsname kernel = {};
	uname(&kernel);
	say(std::string("quimbel-guest-start ") + kernel.machine + " " + kernel.release);
	unsigned number = 0;
	size_t start = 0;
	while (start < text.size() && number < MAX_RUNS) {
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		const std::string line = text.substr(start, end - start);
		if (line.compare(0, 9, "evidence ") == 0)
			plant_evidence(line.substr(9));
		else if (line.compare(0, 9, "settings ") == 0)
			write_settings(line.substr(9));
		else
			run(number++, line);
		start = end + 1;
	}
	mark(number);
	say("quimbel-guest-end " + std::to_string(number));
	power_off("");
}
