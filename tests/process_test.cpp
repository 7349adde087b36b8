// The built executables as whole processes: what they print, where, and how
// they end.
#include "messages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char **environ;

namespace {

// The board log of one run from the power-on values FFh and 9Fh.
std::string power_on_log(int portno)
{
	return std::string("in 94h FFh\nout 94h 7Fh\nin 102h 9Fh\n") +
	       (portno == 278 ? "out 102h 5Fh\n" : "out 102h 3Fh\n") + "in 94h 7Fh\nout 94h FFh\n";
}

enum class stdout_to { pipe, closed, full_device, reader_gone };

struct outcome {
	int status = -1;
	std::string out;
	std::string err;
};

std::vector<std::string> child_environment(const std::vector<std::string> &settings)
{
	std::vector<std::string> env;
	for (char **e = environ; *e != nullptr; e++)
		if (std::strncmp(*e, "QUIMBEL_", 8) != 0)
			env.emplace_back(*e);
	env.insert(env.end(), settings.begin(), settings.end());
	return env;
}

// Standard output a pipe with no reader left, and SIGPIPE as a shell would
// leave it, so a write there kills unless the program itself ignores it.
void reader_gone_on_stdout()
{
	int ends[2];
	if (pipe(ends) != 0)
		_exit(126);
	close(ends[0]);
	dup2(ends[1], STDOUT_FILENO);
	close(ends[1]);
	signal(SIGPIPE, SIG_DFL);
	sigset_t none;
	sigemptyset(&none);
	sigprocmask(SIG_SETMASK, &none, nullptr);
}

outcome run(std::vector<std::string> argv, const std::vector<std::string> &settings = {},
	    stdout_to where = stdout_to::pipe)
{
	std::vector<std::string> env = child_environment(settings);
	std::vector<char *> argp, envp;
	for (auto &a : argv)
		argp.push_back(a.data());
	argp.push_back(nullptr);
	for (auto &e : env)
		envp.push_back(e.data());
	envp.push_back(nullptr);

	int out[2], err[2];
	if (pipe(out) != 0 || pipe(err) != 0)
		ADD_FAILURE() << "pipe: " << std::strerror(errno);

	const pid_t pid = fork();
	if (pid == 0) {
		if (where == stdout_to::pipe)
			dup2(out[1], STDOUT_FILENO);
		else if (where == stdout_to::full_device)
			dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
		else if (where == stdout_to::reader_gone)
			reader_gone_on_stdout();
		else
			close(STDOUT_FILENO);
		dup2(err[1], STDERR_FILENO);
		for (int fd : {out[0], out[1], err[0], err[1]})
			close(fd);
		execve(argp[0], argp.data(), envp.data());
		_exit(127);
	}
	close(out[1]);
	close(err[1]);

	outcome result;
	pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
	std::string *sinks[2] = {&result.out, &result.err};
	int open_streams = 2;
	while (open_streams > 0 && poll(fds, 2, 10000) > 0) {
		for (int i = 0; i < 2; i++) {
			if (fds[i].fd < 0 || fds[i].revents == 0)
				continue;
			char buffer[4096];
			const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
			if (n > 0) {
				sinks[i]->append(buffer, static_cast<size_t>(n));
			} else {
				close(fds[i].fd);
				fds[i].fd = -1;
				open_streams--;
			}
		}
	}
	int status = 0;
	waitpid(pid, &status, 0);
	result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
	return result;
}

std::vector<std::string> command(const char *path, const std::vector<std::string> &args)
{
	std::vector<std::string> argv = {path};
	argv.insert(argv.end(), args.begin(), args.end());
	return argv;
}

// QUIMBEL_RUNNER, such as "/usr/bin/qemu-i386 -cpu 486", runs the hardware
// and the emulated build on another processor: its words go first.
void add_runner(std::vector<std::string> &prefix)
{
	if (const char *runner = std::getenv("QUIMBEL_RUNNER")) {
		std::istringstream words(runner);
		for (std::string word; words >> word;)
			prefix.push_back(word);
	}
}

std::vector<std::string> emulated_command(const std::vector<std::string> &args)
{
	std::vector<std::string> argv = command(QUIMBEL_EMULATED_PATH, args);
	std::vector<std::string> prefix;
	add_runner(prefix);
	argv.insert(argv.begin(), prefix.begin(), prefix.end());
	return argv;
}

// The hardware build runs here only without the right to reach ports:
// through setpriv, which drops CAP_SYS_RAWIO from what it runs (as root from
// the bounding set too). A runner goes inside the setpriv all the same: an
// emulator may pass ioperm on to this kernel.
std::vector<std::string> hardware_command(const std::vector<std::string> &args)
{
	std::vector<std::string> argv = command(QUIMBEL_PATH, args);
	std::vector<std::string> prefix = {"/usr/bin/setpriv", "--inh-caps=-sys_rawio"};
	if (geteuid() == 0)
		prefix.emplace_back("--bounding-set=-sys_rawio");
	prefix.emplace_back("--");
	add_runner(prefix);
	argv.insert(argv.begin(), prefix.begin(), prefix.end());
	return argv;
}

// One row of tests/command_lines.txt that reaches Linux.
struct table_row {
	std::string name;
	int portno = 0;   // 0: the usage text
	std::vector<std::string> args;
};

void PrintTo(const table_row &row, std::ostream *out)
{
	*out << row.name;
}

[[noreturn]] void bad_table(int line, const std::string &why)
{
	std::fprintf(stderr, "%s:%d: %s\n", QUIMBEL_COMMAND_LINES, line, why.c_str());
	std::exit(2);
}

// What the escape \c stands for (\e: nothing), or nullptr.
const char *escaped(char c)
{
	switch (c) {
	case 's': return " ";
	case 't': return "\t";
	case 'n': return "\n";
	case 'r': return "\r";
	case 'f': return "\f";
	case 'v': return "\v";
	case '\\': return "\\";
	case '{': return "{";
	case 'e': return "";
	default: return nullptr;
	}
}

// A field with its escapes and repeats ({TEXT*N}) worked out.
std::string unescape(const std::string &field, int line)
{
	std::string text;
	for (size_t i = 0; i < field.size(); i++) {
		if (field[i] == '\\') {
			const char *stands_for = i + 1 < field.size() ? escaped(field[i + 1]) : nullptr;
			if (stands_for == nullptr)
				bad_table(line, "bad escape in " + field);
			text += stands_for;
			i++;
		} else if (field[i] == '{') {
			const size_t close = field.find('}', i);
			const size_t star = field.rfind('*', close);
			if (close == std::string::npos || star == std::string::npos || star < i ||
			    star + 1 == close ||
			    field.find_first_not_of("0123456789", star + 1) != close)
				bad_table(line, "bad repeat in " + field);
			const std::string piece = unescape(field.substr(i + 1, star - i - 1), line);
			for (unsigned long n = std::stoul(field.substr(star + 1, close - star - 1)); n > 0; n--)
				text += piece;
			i = close;
		} else {
			text += field[i];
		}
	}
	return text;
}

// The rows that reach Linux (all, linux) and give the usage text, or those
// that give an address.
std::vector<table_row> table_rows(bool want_usage)
{
	std::ifstream in(QUIMBEL_COMMAND_LINES);
	if (!in)
		bad_table(0, "cannot be read");
	std::vector<table_row> rows;
	std::string text;
	for (int line = 1; std::getline(in, text); line++) {
		std::istringstream fields(text);
		std::string name, outcome, where, field;
		if (!(fields >> name) || name[0] == '#')
			continue;
		if (!(fields >> outcome >> where) || (outcome != "usage" && outcome != "278" && outcome != "378") ||
		    (where != "all" && where != "linux" && where != "dos" && where != "psp"))
			bad_table(line, "bad row");
		if ((where != "all" && where != "linux") || (outcome == "usage") != want_usage)
			continue;
		table_row row{name, outcome == "usage" ? 0 : std::stoi(outcome), {}};
		while (fields >> field)
			row.args.push_back(unescape(field, line));
		rows.push_back(row);
	}
	if (rows.empty())
		bad_table(0, "no rows");
	return rows;
}

class rejected : public ::testing::TestWithParam<table_row> {};

TEST_P(rejected, emulated_build_prints_usage_and_touches_no_port)
{
	const outcome r = run(emulated_command(GetParam().args));
	EXPECT_EQ(r.status, 255);
	EXPECT_EQ(r.out, usage_text);
	EXPECT_EQ(r.err, "");
}

TEST_P(rejected, hardware_build_prints_usage)
{
	const outcome r = run(hardware_command(GetParam().args));
	EXPECT_EQ(r.status, 255);
	EXPECT_EQ(r.out, usage_text);
	EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(lines, rejected, ::testing::ValuesIn(table_rows(true)),
			 [](const auto &info) { return info.param.name; });

class accepted : public ::testing::TestWithParam<table_row> {};

TEST_P(accepted, emulated_build_sets_board_then_confirms)
{
	const table_row &c = GetParam();
	const outcome r = run(emulated_command(c.args));
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, confirmation(c.portno));
	EXPECT_EQ(r.out.size(), 48u);
	EXPECT_EQ(r.err, power_on_log(c.portno));
}

INSTANTIATE_TEST_SUITE_P(lines, accepted, ::testing::ValuesIn(table_rows(false)),
			 [](const auto &info) { return info.param.name; });

TEST(untold, emulated_build_board_set_but_confirmation_lost_gives_status_2)
{
	for (stdout_to where : {stdout_to::closed, stdout_to::full_device}) {
		for (int portno : {278, 378}) {
			const outcome r = run(emulated_command({std::to_string(portno)}), {}, where);
			EXPECT_EQ(r.status, 2) << portno;
			EXPECT_EQ(r.err, power_on_log(portno)) << portno;
		}
	}
}

TEST(usage, emulated_build_status_stays_255_when_output_fails)
{
	const outcome r = run(emulated_command({}), {}, stdout_to::full_device);
	EXPECT_EQ(r.status, 255);
	EXPECT_EQ(r.err, "");
}

TEST(emulated_board, takes_power_on_values_from_the_environment)
{
	const outcome r = run(emulated_command({"378"}),
			      {"QUIMBEL_EMULATED_94=5A", "QUIMBEL_EMULATED_102=c3"});
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, confirmation(378));
	EXPECT_EQ(r.err, "in 94h 5Ah\nout 94h 5Ah\nin 102h C3h\nout 102h 23h\nin 94h 5Ah\nout 94h DAh\n");

	const outcome in_setup = run(emulated_command({"278"}),
				     {"QUIMBEL_EMULATED_94=00", "QUIMBEL_EMULATED_102=9A"});
	EXPECT_EQ(in_setup.status, 0);
	EXPECT_EQ(in_setup.err,
		  "in 94h 00h\nout 94h 00h\nin 102h 9Ah\nout 102h 5Ah\nin 94h 00h\nout 94h 80h\n");
}

// The value a run with nothing set reads first at port, as the log shows it:
// "in 102h 9Fh" gives "9F".
std::string first_read(const std::string &log, const std::string &port)
{
	const std::string before = "in " + port + " ";
	const size_t at = log.find(before);
	return at == std::string::npos ? "(no read of " + port + ")" : log.substr(at + before.size(), 2);
}

TEST(emulated_board, refuses_a_bad_power_on_value_before_any_access)
{
	// Each refusal suggests its own register's power-on value.
	const std::string powered_on = run(emulated_command({"378"})).err;
	const std::pair<const char *, const char *> registers[] = {
		{"QUIMBEL_EMULATED_94", "94h"}, {"QUIMBEL_EMULATED_102", "102h"}};
	for (const char *value : {"", "F", "FFF", "XY", "0x", " F", "9G"}) {
		for (const auto &[name, port] : registers) {
			const outcome r = run(emulated_command({"378"}),
					      {std::string(name) + "=" + value});
			EXPECT_EQ(r.status, 1) << name << "=" << value;
			EXPECT_EQ(r.out, "") << name << "=" << value;
			EXPECT_EQ(r.err, bad_setting_line(name, first_read(powered_on, port)))
				<< name << "=" << value;
		}
	}
}

TEST(no_port_access, refusal_is_one_line_and_status_1)
{
	for (const char *arg : {"278", "378"}) {
		const outcome r = run(command(QUIMBEL_WITHOUT_PORTS_PATH, {arg}));
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.out, "");
		EXPECT_EQ(r.err, refusal_line(std::strerror(ENOSYS)));
	}
	const outcome rejected = run(command(QUIMBEL_WITHOUT_PORTS_PATH, {"3BC"}));
	EXPECT_EQ(rejected.status, 255);
	EXPECT_EQ(rejected.out, usage_text);
}

// What this kernel answers ioperm without CAP_SYS_RAWIO: EPERM, or ENOSYS
// where it was built without ioperm. Asked by a child that first gives up
// root, so it can never be granted a port.
int kernel_refusal_errno()
{
	const pid_t pid = fork();
	if (pid == 0) {
		if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
			_exit(0);
		_exit(syscall(SYS_ioperm, 0x94, 1, 1) == 0 ? 0 : errno);
	}
	int status = 0;
	waitpid(pid, &status, 0);
	return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
}

// The refusal under setpriv, or under QUIMBEL_RUNNER_REFUSAL's reason when
// the runner answers ioperm itself (qemu-user does, with ENOSYS). The root
// advice goes only to a user refused with EPERM.
std::string refusal_without_rawio()
{
	if (const char *runner_reason = std::getenv("QUIMBEL_RUNNER_REFUSAL"))
		return refusal_line(runner_reason);
	const int kernel_errno = kernel_refusal_errno();
	EXPECT_TRUE(kernel_errno == EPERM || kernel_errno == ENOSYS) << kernel_errno;
	return refusal_line(std::strerror(kernel_errno), kernel_errno == EPERM && geteuid() != 0);
}

// A tool a test cannot do without: skipped when missing, failed instead
// where the build asks for every test.
#ifdef QUIMBEL_REQUIRE_ALL
#define QUIMBEL_MISSING(what) FAIL() << what << ", and QUIMBEL_REQUIRE_ALL asks for this test"
#else
#define QUIMBEL_MISSING(what) GTEST_SKIP() << what
#endif

// This machine itself must show no Micro Channel bus (no x86-64 kernel
// ever had the support, nor any kernel since 3.5), or the rows below
// would test nothing.
TEST(hardware_build, host_kernel_shows_no_micro_channel_bus)
{
	for (const char *evidence : {"/proc/mca/pos", "/sys/devices/mca0"})
		EXPECT_NE(access(evidence, F_OK), 0) << evidence;
}

TEST_P(accepted, hardware_build_refuses_a_kernel_without_micro_channel_bus)
{
	const outcome r = run(hardware_command(GetParam().args));
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(r.err, no_micro_channel_bus_text);
}

// What a kernel with Micro Channel support shows, planted in a private
// mount namespace: a tmpfs over DIRECTORY holding the directory NAME, with
// the empty file FILE in it where FILE is not "". Only the bus found
// counts: /proc/mca/pos or the bus device. A 2.2 kernel makes /proc/mca on
// every PC and fills it only once it has found the bus; 2.6 registers the
// bus type, /sys/bus/MCA, before it looks.
struct evidence {
	const char *directory;
	const char *name;
	const char *file;
	bool is_evidence;
};
constexpr evidence planted[] = {
	{"/proc", "mca", "pos", true},
	{"/sys/devices", "mca0", "", true},
	{"/proc", "mca", "", false},
	{"/sys/bus", "MCA", "", false},
};

// Why a private mount namespace cannot be had here, or "": the answer
// every test that needs one gives (tests/mount_namespace.sh).
std::string no_namespace_here()
{
	const outcome probe = run({"/bin/sh", QUIMBEL_MOUNT_NAMESPACE_PROBE, "/sys/bus"});
	if (probe.status == 0)
		return "";
	std::string why = probe.out;
	while (!why.empty() && why.back() == '\n')
		why.pop_back();
	return why;
}

// argv run in a mount namespace of its own that shows what; the program
// still under setpriv, inside it. Over /proc, /proc/self still leads to a
// real proc: the sanitizers' run-time reads it.
std::vector<std::string> with_planted(const evidence &what, const std::vector<std::string> &argv)
{
	std::vector<std::string> in_namespace = {
		"/usr/bin/unshare", "--mount", "--", "/bin/sh", "-c",
		"mount -t tmpfs evidence \"$1\" && mkdir \"$1/$2\" && { [ -z \"$3\" ] || : >\"$1/$2/$3\"; } && "
		"{ [ \"$1\" != /proc ] || { mkdir /proc/real && mount -t proc proc /proc/real && "
		"ln -s real/self /proc/self; }; } && shift 3 && exec \"$@\"",
		"sh", what.directory, what.name, what.file};
	in_namespace.insert(in_namespace.end(), argv.begin(), argv.end());
	return in_namespace;
}

std::string planted_name(const evidence &what)
{
	std::string name = std::string(what.directory) + "/" + what.name;
	return *what.file != '\0' ? name + "/" + what.file : name + "/ (empty)";
}

TEST_P(accepted, hardware_build_given_micro_channel_evidence_asks_for_the_ports)
{
	const std::string why_not = no_namespace_here();
	if (!why_not.empty())
		GTEST_SKIP() << why_not;
	const std::string refused = refusal_without_rawio();
	for (const evidence &what : planted) {
		const outcome r = run(with_planted(what, hardware_command(GetParam().args)));
		EXPECT_EQ(r.status, 1) << planted_name(what);
		EXPECT_EQ(r.out, "") << planted_name(what);
		EXPECT_EQ(r.err, what.is_evidence ? refused : no_micro_channel_bus_text) << planted_name(what);
	}
}

// strace as the outside witness of the ioperm calls: none without the
// evidence, nor with what only looks like it, and with it the first of the
// two ports asked for (and refused).
TEST(hardware_build, strace_sees_ioperm_only_with_micro_channel_evidence)
{
	if (access("/usr/bin/strace", X_OK) != 0)
		QUIMBEL_MISSING("/usr/bin/strace is missing (Debian package strace)");
	const std::string why_not = no_namespace_here();
	char log[] = "/tmp/quimbel-strace-XXXXXX";
	const int fd = mkstemp(log);
	ASSERT_GE(fd, 0);
	close(fd);
	auto traced = [&log](const std::vector<std::string> &argv) {
		std::vector<std::string> strace = {"/usr/bin/strace", "-f", "-qq", "-e", "trace=ioperm", "-e", "signal=none", "-o", log};
		strace.insert(strace.end(), argv.begin(), argv.end());
		const outcome r = run(strace);
		std::ifstream in(log);
		std::stringstream calls;
		calls << in.rdbuf();
		return std::make_pair(r, calls.str());
	};
	for (const char *arg : {"278", "378"}) {
		const auto plain = traced(hardware_command({arg}));
		EXPECT_EQ(plain.first.err, no_micro_channel_bus_text) << arg;
		EXPECT_EQ(plain.second.find("ioperm("), std::string::npos) << arg << ": " << plain.second;
		if (!why_not.empty())
			continue;
		for (const evidence &what : planted) {
			const auto shown = traced(with_planted(what, hardware_command({arg})));
			const std::string name = std::string(arg) + " " + planted_name(what);
			if (what.is_evidence) {
				EXPECT_NE(shown.second.find("ioperm(0x94,"), std::string::npos) << name << ": " << shown.second;
				EXPECT_EQ(shown.first.err, refusal_without_rawio()) << name;
			} else {
				EXPECT_EQ(shown.second.find("ioperm("), std::string::npos) << name << ": " << shown.second;
				EXPECT_EQ(shown.first.err, no_micro_channel_bus_text) << name;
			}
		}
	}
	unlink(log);
	if (!why_not.empty())
		GTEST_SKIP() << "no ioperm without the evidence; with it not tried: " << why_not;
}

TEST(untold, emulated_build_reader_gone_gives_status_2_not_sigpipe)
{
	// The same stdout kills a program that leaves SIGPIPE alone.
	const outcome control = run({"/bin/sh", "-c", "echo x"}, {}, stdout_to::reader_gone);
	EXPECT_EQ(control.status, 1000 + SIGPIPE);

	for (int portno : {278, 378}) {
		const outcome r = run(emulated_command({std::to_string(portno)}), {},
				      stdout_to::reader_gone);
		EXPECT_EQ(r.status, 2) << portno;
		EXPECT_EQ(r.err, power_on_log(portno)) << portno;
	}
}

TEST(untold, hardware_build_usage_to_reader_gone_still_gives_255)
{
	const outcome r = run(hardware_command({"3BC"}), {}, stdout_to::reader_gone);
	EXPECT_EQ(r.status, 255);
	EXPECT_EQ(r.err, "");
}

} // namespace
