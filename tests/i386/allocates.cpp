// Allocates once and ends with status 0: the witness that no_heap catches an
// allocation at all.
#include <cstdlib>

int main()
{
	void *volatile block = std::malloc(16);
	std::free(block);
	return 0;
}
