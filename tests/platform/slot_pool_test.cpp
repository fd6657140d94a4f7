/*
 * Exercises a fixed-size slot allocator in two ways. One test fills slots of several sizes and
 * alignments and looks for overlap, the other frees and reallocates in rounds and looks for
 * growth. Both return every slot at the end, so the live count must come back to zero.
 */
#include "platform/memory/slot_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace gf {
namespace {

TEST(SlotPool, SlotsAreAlignedApartAndKeepTheirContents) {
    struct Case {
        size_t size, alignment;
    };
    for (Case c : {Case{1, 1}, Case{24, 8}, Case{100, 16}, Case{320, 64}}) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, aligned to " << c.alignment);
        SlotPool pool(c.size, c.alignment, 7);  // several blocks' worth below
        std::vector<unsigned char*> slots;
        for (int i = 0; i < 40; ++i) {
            auto* s = static_cast<unsigned char*>(pool.Allocate());
            ASSERT_EQ(reinterpret_cast<uintptr_t>(s) % c.alignment, 0u);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(s) % alignof(void*), 0u);
            // Each slot is filled to its full size with its own index, at most 39, so it fits a
            // byte. The check waits until all 40 are written, so an overlap with a neighbour shows
            // in the first or last byte.
            std::memset(s, i, c.size);
            slots.push_back(s);
        }
        EXPECT_EQ(pool.live(), 40u);
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(slots[i][0], i);
            EXPECT_EQ(slots[i][c.size - 1], i) << "slot " << i << " was overwritten";
        }
        for (unsigned char* s : slots) pool.Free(s);
        EXPECT_EQ(pool.live(), 0u);
    }
}

TEST(SlotPool, FreedSlotsAreTakenAgainBeforeTheHeapIsAsked) {
    SlotPool pool(48, 16, 8);
    std::vector<void*> slots(20);
    for (void*& slot : slots) slot = pool.Allocate();
    const size_t blocks = pool.blocks();
    const std::set<void*> first(slots.begin(), slots.end());
    // Deaths and replacements: the same number freed and made again, over and over.
    for (int round = 0; round < 50; ++round) {
        for (size_t i = 0; i < slots.size(); i += 2) pool.Free(slots[i]);
        for (size_t i = 0; i < slots.size(); i += 2) slots[i] = pool.Allocate();
    }
    EXPECT_EQ(pool.blocks(), blocks);
    if (SlotPool::kPooled) {
        EXPECT_EQ(blocks, 3u);
        // Compared as sets because the order in which freed slots come back does not matter. With
        // 8 slots to a block, 20 slots need 3 blocks.
        EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()), first);
    }
    for (void* s : slots) pool.Free(s);
    pool.Free(nullptr);
    EXPECT_EQ(pool.live(), 0u);
}

}  // namespace
}  // namespace gf
