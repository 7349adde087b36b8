// What the programs write, as the tests expect it; the Python tests read this
// file too (tests/messages.py), so each message is one literal or one run of
// literals.
#ifndef QUIMBEL_TEST_MESSAGES_H
#define QUIMBEL_TEST_MESSAGES_H

#include <string>

inline const std::string usage_text = "\n\nUsage: QUIMBEL >portno<\n\n"
				      "Where portno is the port number you wish the\n"
				      "PS/2 system board parallel port set to.\n"
				      "It must be either 278 or 378\n\n\n";

inline const std::string confirmation_format = "\nParallel port set to %dh\nBi-Directional mode\n\n";

// QUIMBEL.COM on a machine whose BIOS reports no Micro Channel, to handle 2.
inline const std::string no_micro_channel_text =
	"QUIMBEL: no Micro Channel system board found; no port was touched\n";

// Linux, when the kernel shows no sign of a Micro Channel bus, to standard
// error.
inline const std::string no_micro_channel_bus_text =
	"quimbel: no Micro Channel bus: the kernel shows neither /proc/mca/pos nor /sys/devices/mca0; "
	"no port was touched\n";

// Linux, when the kernel refuses ports 94h and 102h; "%s" is its reason.
inline const std::string refusal_format = "quimbel: no access to I/O ports 94h and 102h: %s\n";
// Put before the line end where that helps: EPERM to a user who is not root.
inline const std::string root_advice = " (run quimbel as root)";

// NetBSD, when the kernel lists no mca0 among mainbus0's devices, to
// standard error.
inline const std::string no_mca0_text =
	"quimbel: no Micro Channel bus: the kernel lists no mca0 on mainbus0; no port was touched\n";

// NetBSD, when /dev/drvctl cannot be opened or asked; "%s" is the reason,
// with root_advice after it where that helps.
inline const std::string unasked_format =
	"quimbel: cannot ask the kernel for a Micro Channel bus: /dev/drvctl: %s; no port was touched\n";

// NetBSD, when sysarch refuses the ports above securelevel 0; "%d" is the
// level.
inline const std::string securelevel_format = "quimbel: no access to I/O ports 94h and 102h: kern.securelevel is %d "
					      "(set the port at boot: quimbel=YES and quimbel_port in /etc/rc.conf)\n";

// NetBSD's rc.d script, when quimbel_port in rc.conf is not 278 or 378
// (the value is never shown).
inline const std::string rc_port_text = "quimbel: quimbel_port is not set to 278 or 378; no port was touched\n";

// quimbel-emulated, when a power-on value in the environment is not two hex
// digits: the variable's name, then its register's own power-on value.
inline const std::string bad_setting_format = "quimbel-emulated: %s must be two hex digits, such as %s\n";

inline std::string bad_setting_line(const std::string &name, const std::string &power_on)
{
	std::string text = bad_setting_format;
	text.replace(text.find("%s"), 2, name);
	return text.replace(text.find("%s"), 2, power_on);
}

inline std::string refusal_line(const std::string &reason, bool advised = false)
{
	std::string text = refusal_format;
	text.replace(text.find("%s"), 2, reason);
	if (advised)
		text.insert(text.size() - 1, root_advice);
	return text;
}

inline std::string confirmation(int portno)
{
	std::string text = confirmation_format;
	return text.replace(text.find("%d"), 2, std::to_string(portno));
}

#endif
