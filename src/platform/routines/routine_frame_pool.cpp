#include "platform/routines/routine_frame_pool.h"

#include <array>
#include <new>
#include <utility>

namespace gf::routine_frames {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeFrame {
    FreeFrame* next;
};

struct Pool {
    std::array<FreeFrame*, kClasses> heads{};
    std::size_t live = 0;
    std::size_t free = 0;

    ~Pool() {
        for (FreeFrame*& head : heads)
            while (head) ::operator delete(std::exchange(head, head->next));
    }
};

Pool& ThisThread() {
    thread_local Pool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
    Pool& pool = ThisThread();
    const std::size_t c = ClassOf(size);
    ++pool.live;
    if (c >= kClasses) return ::operator new(size);
    if (FreeFrame* frame = pool.heads[c]) {
        pool.heads[c] = frame->next;
        --pool.free;
        return frame;
    }
    return ::operator new((c + 1) * kGranule);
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
