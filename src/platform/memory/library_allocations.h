// Heap allocations made by the physics and navigation libraries through their own allocator
// hooks, which our operator new never sees: benchmarks and allocation tests add these to it.
#pragma once

#include <cstdint>

namespace gf {

/// Routes the libraries' allocators through counting wrappers of malloc and free. Safe to call
/// more than once and at any time: the wrappers free with the same free the defaults use.
void CountLibraryAllocations();

/// Allocations made through those hooks since CountLibraryAllocations was first called.
uint64_t LibraryAllocationCount();

}  // namespace gf
