#pragma once

#include <malloc.h>

// Megabytes of heap this process has allocated and not yet freed, in every thread's pool and in blocks of
// their own. Unlike the resident memory, it leaves out pages the allocator keeps after a free and the
// pages of libraries and stacks.
inline double heapInUseMegabytes()
{
    const struct mallinfo2 heap = ::mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}
