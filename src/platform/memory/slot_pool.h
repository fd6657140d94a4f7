// Fixed-size slots handed out in creation order from large blocks: the objects made together
// (an enemy's thirty nodes, made one after the other from its template) lie together, so a
// frame that walks them reads a few neighbouring lines instead of lines scattered among the
// strings and vectors the heap hands out in between. A freed slot goes back on a free list and
// the next request takes it, so a replacement made after a death takes the dead one's place.
//
// Builds with AddressSanitizer take each slot from the heap, so the sanitizer still sees a use
// after free or an overrun.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/memory/address_sanitizer.h"

#define GF_SLOT_POOL (!GF_ADDRESS_SANITIZER)

namespace gf {

class SlotPool {
public:
    /// False under AddressSanitizer, where every slot is a heap block of its own.
    static constexpr bool kPooled = GF_SLOT_POOL != 0;

    /// Slots of at least `slotSize` bytes, aligned to `alignment` (a power of two), made
    /// `slotsPerBlock` at a time.
    SlotPool(size_t slotSize, size_t alignment, size_t slotsPerBlock);
    ~SlotPool();
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    /// Uninitialised memory for one object; throws std::bad_alloc as operator new does.
    void* Allocate();
    /// A slot Allocate returned, its object already destroyed (nullptr is ignored).
    void Free(void* slot);

    /// Slots handed out and not yet freed.
    size_t live() const { return live_; }
    /// Blocks taken from the heap so far.
    size_t blocks() const { return blocks_.size(); }

private:
    struct FreeSlot {
        FreeSlot* next;
    };

    size_t alignment_;
    size_t slotsPerBlock_;
    size_t slotSize_ = 0;
    std::vector<void*> blocks_;
    FreeSlot* free_ = nullptr;
    char* cursor_ = nullptr;  // the next never-used slot of the newest block
    char* end_ = nullptr;
    size_t live_ = 0;
};

}  // namespace gf
