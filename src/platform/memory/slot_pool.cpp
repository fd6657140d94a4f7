#include "platform/memory/slot_pool.h"

#include <algorithm>
#include <new>

namespace gf {

namespace {
size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}
}  // namespace

// A free slot holds the free list's link, so it is at least a pointer's size and alignment.
SlotPool::SlotPool(size_t slotSize, size_t alignment, size_t slotsPerBlock)
    : alignment_(std::max(alignment, alignof(FreeSlot))),
      slotsPerBlock_(std::max<size_t>(slotsPerBlock, 1)) {
    slotSize_ = RoundUp(std::max(slotSize, sizeof(FreeSlot)), alignment_);
}

SlotPool::~SlotPool() {
    for (void* b : blocks_) ::operator delete(b, std::align_val_t(alignment_));
}

void* SlotPool::Allocate() {
#if GF_SLOT_POOL
    void* slot;
    if (free_) {
        slot = free_;
        free_ = free_->next;
    } else {
        if (cursor_ == end_) {
            // Reserve first: a push_back that throws after the block was taken would lose it.
            blocks_.reserve(blocks_.size() + 1);
            cursor_ = static_cast<char*>(
                ::operator new(slotSize_* slotsPerBlock_, std::align_val_t(alignment_)));
            end_ = cursor_ + slotSize_ * slotsPerBlock_;
            blocks_.push_back(cursor_);
        }
        slot = cursor_;
        cursor_ += slotSize_;
    }
#else
    void* slot = ::operator new(slotSize_, std::align_val_t(alignment_));
#endif
    ++live_;
    return slot;
}

void SlotPool::Free(void* slot) {
    if (!slot) return;
    --live_;
#if GF_SLOT_POOL
    auto* f = static_cast<FreeSlot*>(slot);
    f->next = free_;
    free_ = f;
#else
    ::operator delete(slot, std::align_val_t(alignment_));
#endif
}

}  // namespace gf
