#include "platform/memory/library_allocations.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/memory/address_sanitizer.h"
#include "platform/memory/block_pool.h"

#define GF_POOL_BULLET (!GF_ADDRESS_SANITIZER)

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

#if GF_POOL_BULLET
// Never destroyed: Bullet objects of static lifetime may free into it during exit.
BlockPool& BulletPool() {
    static auto* pool = new BlockPool;
    return *pool;
}
void* BulletAlloc(size_t size) {
    return BulletPool().Allocate(size);
}
void BulletFree(void* p) {
    BulletPool().Free(p);
}
#endif

void Install() {
    // Once only: a block must go back to the allocator it came from.
    static std::once_flag once;
    std::call_once(once, [] {
#if GF_POOL_BULLET
        btAlignedAllocSetCustom(BulletAlloc, BulletFree);
#else
        btAlignedAllocSetCustom(CountedAlloc, Free);
#endif
        dtAllocSetCustom(DetourAlloc, Free);
        rcAllocSetCustom(RecastAlloc, Free);
    });
}

// Before main, so that no Bullet block is ever made by another allocator.
[[maybe_unused]] const bool kInstalled = (Install(), true);

}  // namespace

void CountLibraryAllocations() {
    Install();
}

uint64_t LibraryAllocationCount() {
    uint64_t n = g_count.load(std::memory_order_relaxed);
#if GF_POOL_BULLET
    n += BulletPool().heapAllocations();
#endif
    return n;
}

}  // namespace gf
