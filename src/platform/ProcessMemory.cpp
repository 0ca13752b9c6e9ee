#include "platform/ProcessMemory.h"

#include <cstdlib> // says which C library this is
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessMemory {

void returnLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    // Setting the limit also keeps the library from moving it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace ProcessMemory
