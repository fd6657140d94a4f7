// The physics and navigation libraries allocate through hooks of their own, which our operator
// new never sees. Both are set when the program starts: Bullet's blocks come from a pool that
// keeps freed blocks for reuse (its broadphase frees and makes the same small nodes every step),
// and every request that reaches the heap is counted, so benchmarks and allocation tests add
// them to their own count. Builds with AddressSanitizer leave Bullet on the heap, so the
// sanitizer still sees each block.
#pragma once

#include <cstdint>

namespace gf {

/// Sets the hooks if they are not set yet. They are set before main runs; calling it again is
/// harmless.
void CountLibraryAllocations();

/// Requests the libraries' allocators made of the heap since the program started.
uint64_t LibraryAllocationCount();

}  // namespace gf
