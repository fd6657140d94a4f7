// "Call this in n seconds": one-shot calls owned by a component, on game or real time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/object.h"

namespace gf {

struct Time;

class DelayedCalls {
public:
    uint64_t Schedule(ObjectId owner, double dueTime, bool realTime, std::function<void()> fn);
    void Cancel(uint64_t id);
    void CancelAll(ObjectId owner);
    /// Runs every call that is due; calls whose owner has died are dropped.
    void Run(const Time& time);
    size_t PendingCount() const { return pending_; }

private:
    struct Call {
        uint64_t id;
        ObjectId owner;
        double due;
        bool realTime;
        std::function<void()> fn;
    };
    std::vector<Call> calls_;
    uint64_t nextId_ = 1;
    size_t pending_ = 0;
};

}  // namespace gf
