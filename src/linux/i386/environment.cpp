// The environment without a C library: the strings the kernel left after
// argv on the initial stack, each NAME=VALUE, up to a null pointer.
#include "../environment.h"

// Set once by _start, before main, the way a C library sets environ: the
// process layer's record of where the kernel put it, never written again.
extern "C" const char *const *initial_environment;

namespace {

// The value after "name=" when entry starts with it, or nullptr.
const char *value_after(const char *entry, const char *name)
{
	while (*name != '\0' && *entry == *name) {
		entry++;
		name++;
	}
	return *name == '\0' && *entry == '=' ? entry + 1 : nullptr;
}

} // namespace

// The first entry with the name, as the C library's getenv finds it.
const char *environment_value(const char *name)
{
	for (const char *const *entry = initial_environment; *entry != nullptr; entry++) {
		const char *value = value_after(*entry, name);
		if (value != nullptr)
			return value;
	}
	return nullptr;
}
