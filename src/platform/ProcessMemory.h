#pragma once

// How the process's heap gives memory back to the system.
namespace ProcessMemory {

// Blocks of 128 KiB and more (the text of a save, a decoded picture) are mapped on their own and given back
// as soon as they are freed. Left to itself the C library raises that limit to the size of each such block
// freed, after which later ones are carved from the heap, which keeps the pages a long session once needed.
// Called once, first thing in the process.
void returnLargeBlocksWhenFreed();

} // namespace ProcessMemory
