#include "platform/memory/library_allocations.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>

#include <atomic>
#include <cstdlib>

namespace gf {
namespace {

std::atomic<uint64_t> g_count{0};

void* CountedAlloc(size_t size) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void* DetourAlloc(size_t size, dtAllocHint /*hint*/) {
    return CountedAlloc(size);
}
void* RecastAlloc(size_t size, rcAllocHint /*hint*/) {
    return CountedAlloc(size);
}
void Free(void* p) {
    std::free(p);
}

}  // namespace

void CountLibraryAllocations() {
    btAlignedAllocSetCustom(CountedAlloc, Free);
    dtAllocSetCustom(DetourAlloc, Free);
    rcAllocSetCustom(RecastAlloc, Free);
}

uint64_t LibraryAllocationCount() {
    return g_count.load(std::memory_order_relaxed);
}

}  // namespace gf
