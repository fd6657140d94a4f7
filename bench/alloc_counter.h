// Counts heap allocations made by the benchmark process (global operator new is replaced).
#pragma once

#include <cstdint>

#include "platform/memory/library_allocations.h"

namespace gf::bench {

uint64_t AllocationCount();

/// Everything taken from the heap: our operator new and the physics and navigation libraries'
/// own allocator hooks, which operator new never sees.
inline uint64_t HeapAllocationCount() {
    return AllocationCount() + LibraryAllocationCount();
}

}  // namespace gf::bench
