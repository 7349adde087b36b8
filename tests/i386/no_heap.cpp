// Preloaded into an i386 program: the first heap allocation ends the process
// with ALLOCATED_STATUS, so a run that ends any other way allocated nothing.
// (valgrind cannot run i386 programs here without the 32-bit C library's
// debugging symbols.)
#include <cstddef>
#include <unistd.h>

namespace {

constexpr int ALLOCATED_STATUS = 99;

[[noreturn]] void allocated()
{
	constexpr char message[] = "no_heap: the program allocated from the heap\n";
	if (write(STDERR_FILENO, message, sizeof message - 1) < 0)
		_exit(ALLOCATED_STATUS);
	_exit(ALLOCATED_STATUS);
}

} // namespace

extern "C" {

void *malloc(std::size_t /*size*/)
{
	allocated();
}

void *calloc(std::size_t /*count*/, std::size_t /*size*/)
{
	allocated();
}

void *realloc(void * /*old*/, std::size_t /*size*/)
{
	allocated();
}

void *memalign(std::size_t /*alignment*/, std::size_t /*size*/)
{
	allocated();
}

void *aligned_alloc(std::size_t /*alignment*/, std::size_t /*size*/)
{
	allocated();
}

int posix_memalign(void ** /*result*/, std::size_t /*alignment*/, std::size_t /*size*/)
{
	allocated();
}

void *valloc(std::size_t /*size*/)
{
	allocated();
}

void *pvalloc(std::size_t /*size*/)
{
	allocated();
}

// Nothing can have been allocated, so there is nothing to give back.
void free(void * /*block*/) {}

}
