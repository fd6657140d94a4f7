// Counts heap allocations made by the benchmark process (global operator new is replaced).
#pragma once

#include <cstdint>

namespace gf::bench {

uint64_t AllocationCount();

}  // namespace gf::bench
