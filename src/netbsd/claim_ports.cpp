// The right to the board's ports on NetBSD/i386: first whether the kernel
// attached a Micro Channel bus, mca0 among mainbus0's devices, then an I/O
// bitmap that opens the two ports alone (I386_IOPL would open every port).
#include "../board/board.h"
#include "i386/syscall.h"
#include "refusal.h"

namespace {

// sys/drvctlio.h: DRVLISTDEV, _IOWR('D', 127, struct devlistargs).
constexpr unsigned long DRVLISTDEV = 0xc018447fUL;
constexpr unsigned NAME_ROOM = 16;
constexpr unsigned CHILD_SLOTS = 32;
struct devlistargs {
	char parent[NAME_ROOM];
	char (*children)[NAME_ROOM];
	unsigned long count;
};

// machine/sysarch.h: I386_SET_IOPERM with a bitmap of ports 0-3FFh, a
// clear bit for each port allowed.
constexpr int I386_SET_IOPERM = 4;
constexpr unsigned IOMAP_WORDS = 0x400 / 32;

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
		refuse_unasked(static_cast<int>(-drvctl), sys_geteuid() != 0);
	char children[CHILD_SLOTS][NAME_ROOM] = {};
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

void allow(unsigned long (&map)[IOMAP_WORDS], unsigned short port)
{
	map[port / 32] &= ~(1UL << (port % 32));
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
	for (unsigned long &bits : map)
		bits = ~0UL;
	allow(map, BOARD_SETUP_PORT);
	allow(map, POS_REG2_PORT);
	struct {
		unsigned long *map;
	} ioperm = {map};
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
