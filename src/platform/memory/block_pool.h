// Small blocks kept for reuse: a freed block goes back to its size class's free list, and the
// next request of that class takes it, so a library that allocates and frees the same small
// nodes every step (Bullet's broadphase trees move their proxies between two trees each step)
// stops reaching the heap once the fight has grown to its size. The heap is asked only for new
// chunks and for blocks too big to pool; `heapAllocations` counts those requests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace gf {

class BlockPool {
public:
    /// Blocks up to this size are pooled, in classes 16 bytes apart.
    static constexpr size_t kLargestPooled = 512;

    BlockPool() = default;
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    /// At least `size` bytes, 16-byte aligned; nullptr only when the heap refuses.
    void* Allocate(size_t size);
    /// A block Allocate returned (nullptr is ignored).
    void Free(void* block);

    uint64_t heapAllocations() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t kHeader = 16;  // the class index, keeping the payload aligned
    static constexpr size_t kClasses = kLargestPooled / 16;
    static constexpr size_t kChunk = 64 * 1024;
    static constexpr uint32_t kUnpooled = 0xffffffffu;

    void* Carve(size_t cls);

    mutable std::mutex mutex_;
    std::array<FreeBlock*, kClasses> free_{};
    std::vector<void*> chunks_;
    char* chunkCursor_ = nullptr;
    char* chunkEnd_ = nullptr;
    uint64_t heapAllocations_ = 0;
};

}  // namespace gf
