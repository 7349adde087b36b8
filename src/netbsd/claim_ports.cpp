// The right to the board's ports on NetBSD/i386: first whether the kernel
// attached a Micro Channel bus, mca0 among mainbus0's devices, then an I/O
// bitmap that opens the two ports alone (I386_IOPL would open every port).
#include "../board/board.h"
#include "i386/syscall.h"
#include "refusal.h"

namespace {

constexpr unsigned CHILD_SLOTS = 32;

constexpr int KERN_SECURELEVEL[] = {1, 9};   // CTL_KERN, KERN_SECURELVL

bool same(const char *a, const char *b)
{
	while (*a != '\0' && *a == *b) {
		a++;
		b++;
	}
	return *a == *b;
}

// Whether the kernel lists mca0 among mainbus0's devices; refuses where it
// cannot be asked.
bool micro_channel_attached()
{
	const long drvctl = sys_open(DRVCTL_PATH, O_RDONLY_MODE);
	if (drvctl < 0)
		refuse_unasked(static_cast<int>(-drvctl), drvctl == -NETBSD_EACCES && sys_geteuid() != 0);
	char children[CHILD_SLOTS][DEVICE_NAME_ROOM] = {};
	devlistargs list = {"mainbus0", children, CHILD_SLOTS};
	const long asked = sys_ioctl(static_cast<int>(drvctl), DRVLISTDEV, &list);
	sys_close(static_cast<int>(drvctl));
	if (asked < 0)
		refuse_unasked(static_cast<int>(-asked), false);
	for (unsigned long i = 0; i < list.count && i < CHILD_SLOTS; i++)
		if (same(children[i], "mca0"))
			return true;
	return false;
}

// The bit of port in word n of the bitmap, or none where it lies in another.
unsigned long port_bit(unsigned n, unsigned short port)
{
	return port / 32 == n ? 1UL << (port % 32) : 0;
}

// Word n of the bitmap: a set bit for each port it keeps closed.
unsigned long closed_ports(unsigned n)
{
	return ~(port_bit(n, BOARD_SETUP_PORT) | port_bit(n, POS_REG2_PORT));
}

int securelevel()
{
	int level = 0;
	unsigned long length = sizeof level;
	if (sys_sysctl(KERN_SECURELEVEL, 2, &level, &length, nullptr, 0) != 0)
		return 0;
	return level;
}

} // namespace

void claim_board_ports()
{
	if (!micro_channel_attached())
		refuse_without_mca0();

	unsigned long map[IOMAP_WORDS];
	for (unsigned n = 0; n < IOMAP_WORDS; n++)
		map[n] = closed_ports(n);
	i386_ioperm_args ioperm = {map};
	const long set = sys_sysarch(I386_SET_IOPERM, &ioperm);
	if (set == 0)
		return;
	const int error = static_cast<int>(-set);
	// Above 0 no one may open a port, root or not.
	const int level = error == NETBSD_EPERM ? securelevel() : 0;
	if (level > 0)
		refuse_at_securelevel(level);
	refuse_port_access(error, error == NETBSD_EPERM && sys_geteuid() != 0);
}
