/*
 * Serves small blocks from per-class free lists, carving new ones off a chunk when a list is
 * empty, and passes larger requests to malloc. A header before each payload records the class,
 * which is how Free knows where a block belongs. Chunks are released only by the destructor, so
 * pooled blocks must not be used after it.
 */
#include "platform/memory/block_pool.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace gf {
namespace {

uint32_t& ClassOf(void* header) {
    return *static_cast<uint32_t*>(header);
}

}  // namespace

BlockPool::~BlockPool() {
    for (void* c : chunks_) std::free(c);
}

void* BlockPool::Allocate(size_t size) {
    if (size > kLargestPooled) {
        void* header = std::malloc(kHeader + size);
        if (!header) return nullptr;
        ClassOf(header) = kUnpooled;
        std::lock_guard lock(mutex_);
        ++heapAllocations_;
        return static_cast<char*>(header) + kHeader;
    }
    // Sizes 1 to 16 give class 0, 17 gives class 1 and 512 gives 31, the last.
    const size_t cls = size == 0 ? 0 : (size - 1) / 16;
    std::lock_guard lock(mutex_);
    void* header = nullptr;
    if (FreeBlock* b = free_[cls]) {
        free_[cls] = b->next;
        header = b;
    } else {
        header = Carve(cls);
        if (!header) return nullptr;
    }
    // Needed for reused blocks too: the free list's link overwrote the index.
    ClassOf(header) = static_cast<uint32_t>(cls);
    return static_cast<char*>(header) + kHeader;
}

// Runs with mutex_ already held by Allocate. Class 1 takes 48 bytes, 16 of header and 32 of
// payload; such multiples of 16 keep the cursor aligned.
void* BlockPool::Carve(size_t cls) {
    const size_t bytes = kHeader + (cls + 1) * 16;
    if (!chunkCursor_ || static_cast<size_t>(chunkEnd_ - chunkCursor_) < bytes) {
        // What is left of the old chunk is too small for this class and stays unused.
        void* chunk = std::malloc(kChunk);
        if (!chunk) return nullptr;
        ++heapAllocations_;
        chunks_.push_back(chunk);
        chunkCursor_ = static_cast<char*>(chunk);
        chunkEnd_ = chunkCursor_ + kChunk;
    }
    void* header = chunkCursor_;
    chunkCursor_ += bytes;
    return header;
}

void BlockPool::Free(void* block) {
    if (!block) return;
    void* header = static_cast<char*>(block) - kHeader;
    const uint32_t cls = ClassOf(header);
    if (cls == kUnpooled) {
        std::free(header);
        return;
    }
    std::lock_guard lock(mutex_);
    auto* b = static_cast<FreeBlock*>(header);
    b->next = free_[cls];
    free_[cls] = b;
}

uint64_t BlockPool::heapAllocations() const {
    std::lock_guard lock(mutex_);
    return heapAllocations_;
}

}  // namespace gf
