#include "platform/scene/delayed_calls.h"

#include <algorithm>

#include "platform/time/time.h"

namespace gf {

uint64_t DelayedCalls::Schedule(ObjectId owner, double dueTime, bool realTime,
                                std::function<void()> fn) {
    calls_.push_back({nextId_, owner, dueTime, realTime, std::move(fn)});
    ++pending_;
    return nextId_++;
}

void DelayedCalls::Cancel(uint64_t id) {
    for (Call& c : calls_)
        if (c.id == id && c.fn) {
            c.fn = nullptr;
            --pending_;
        }
}

void DelayedCalls::CancelAll(ObjectId owner) {
    for (Call& c : calls_)
        if (c.owner == owner && c.fn) {
            c.fn = nullptr;
            --pending_;
        }
}

void DelayedCalls::Run(const Time& time) {
    // Walked by index: a call may schedule another, which waits for the next frame at least.
    const size_t count = calls_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!calls_[i].fn) continue;
        const double now = calls_[i].realTime ? time.unscaledTime : time.time;
        if (now < calls_[i].due) continue;
        std::function<void()> fn = std::move(calls_[i].fn);
        calls_[i].fn = nullptr;
        --pending_;
        if (Object::Resolve(calls_[i].owner) != nullptr) fn();
    }
    std::erase_if(calls_, [](const Call& c) { return !c.fn; });
}

}  // namespace gf
