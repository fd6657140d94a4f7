#include "platform/routines/routine_frame_pool.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>
#include <vector>

namespace gf::routine_frames {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled
// A size that runs out gets at least this many frames at once, and then as many as it already
// has: a fight that sets a new high of enemies striking at once comes back to the heap ever
// more rarely, as a vector's growth does, rather than once a frame for every new one.
constexpr std::size_t kFirstChunk = 8;

struct FreeFrame {
    FreeFrame* next;
};

struct Pool {
    std::array<FreeFrame*, kClasses> heads{};
    std::array<std::size_t, kClasses> made{};  // frames of each size ever carved
    std::vector<void*> chunks;
    std::size_t live = 0;
    std::size_t free = 0;

    ~Pool() {
        for (void* chunk : chunks) ::operator delete(chunk);
    }
};

Pool& ThisThread() {
    thread_local Pool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

// Carves a chunk into frames of class `c` on its free list.
void Grow(Pool& pool, std::size_t c) {
    const std::size_t bytes = (c + 1) * kGranule;
    const std::size_t count = std::max(kFirstChunk, pool.made[c]);
    pool.chunks.reserve(pool.chunks.size() + 1);
    auto* chunk = static_cast<unsigned char*>(::operator new(bytes* count));
    pool.chunks.push_back(chunk);
    for (std::size_t i = count; i-- > 0;) {
        auto* f = reinterpret_cast<FreeFrame*>(chunk + i * bytes);
        f->next = pool.heads[c];
        pool.heads[c] = f;
    }
    pool.made[c] += count;
    pool.free += count;
}

}  // namespace

void* Allocate(std::size_t size) {
    Pool& pool = ThisThread();
    const std::size_t c = ClassOf(size);
    ++pool.live;
    if (c >= kClasses) return ::operator new(size);
    if (!pool.heads[c]) Grow(pool, c);
    FreeFrame* frame = pool.heads[c];
    pool.heads[c] = frame->next;
    --pool.free;
    return frame;
}

void Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    Pool& pool = ThisThread();
    --pool.live;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = pool.heads[c];
    pool.heads[c] = f;
    ++pool.free;
}

std::size_t LiveCount() {
    return ThisThread().live;
}
std::size_t FreeCount() {
    return ThisThread().free;
}

}  // namespace gf::routine_frames
