/*
 * Exercises the block pool's promises to its callers: aligned blocks that do not overlap, reuse of
 * freed blocks, and a direct heap allocation for sizes above the pooled limit. The pool's heap
 * allocation counter is the evidence for reuse, read before and after a piece of work and
 * compared.
 */
#include "platform/memory/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace gf {
namespace {

TEST(BlockPool, FreedBlocksAreReusedWithoutTheHeap) {
    BlockPool pool;
    std::vector<void*> blocks;
    // 16 and 17 fall on either side of a 16-byte step.
    for (size_t size : {1, 16, 17, 48, 200, 512}) blocks.push_back(pool.Allocate(size));
    for (void* b : blocks) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    }
    // Taken after the first round, which may grow the pool. From here on the count must not move.
    const uint64_t grown = pool.heapAllocations();
    // A steady churn of the same sizes, as a broadphase makes and frees its nodes each step.
    for (int step = 0; step < 1000; ++step) {
        for (void* b : blocks) pool.Free(b);
        blocks.clear();
        for (size_t size : {1, 16, 17, 48, 200, 512}) blocks.push_back(pool.Allocate(size));
    }
    EXPECT_EQ(pool.heapAllocations(), grown);
    for (void* b : blocks) pool.Free(b);
}

TEST(BlockPool, BlocksDoNotOverlapAndBigOnesGoToTheHeap) {
    BlockPool pool;
    std::vector<void*> blocks;
    for (int i = 0; i < 3000; ++i) {  // several chunks' worth
        // Sizes run from 1 to 500 and then repeat, mixing small and large blocks.
        const size_t size = 1 + static_cast<size_t>(i % 500);
        auto* b = static_cast<unsigned char*>(pool.Allocate(size));
        ASSERT_NE(b, nullptr);
        std::memset(b, i & 0xff, size);
        blocks.push_back(b);
    }
    for (int i = 0; i < 3000; ++i) {
        const size_t size = 1 + static_cast<size_t>(i % 500);
        auto* b = static_cast<unsigned char*>(blocks[static_cast<size_t>(i)]);
        // First and last byte are enough to catch a neighbour's fill running over either edge.
        EXPECT_EQ(b[0], i & 0xff);
        EXPECT_EQ(b[size - 1], i & 0xff) << "block " << i << " was overwritten";
    }
    for (void* b : blocks) pool.Free(b);
    const uint64_t before = pool.heapAllocations();
    // One byte over the limit must cost exactly one heap allocation.
    void* big = pool.Allocate(BlockPool::kLargestPooled + 1);
    EXPECT_EQ(pool.heapAllocations(), before + 1);
    pool.Free(big);
    pool.Free(nullptr);
}

}  // namespace
}  // namespace gf
