// Runs the live routines of a scene: starts them, resumes them when their wait is over, stops
// them for their owners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/routines/routine.h"
#include "platform/scene/object.h"

namespace gf {

struct Time;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` to its first wait. Returns an empty id if it ended without waiting.
    RoutineId Start(Routine routine, ObjectId owner, const Time& time);
    void Stop(RoutineId id);
    /// Stops every routine of `owner`; returns how many were stopped.
    int StopAll(ObjectId owner);

    /// The frame's routine phase: every routine whose wait is over, except physics-step waits.
    void ResumeFrame(const Time& time);
    /// After each physics step: the routines waiting for it.
    void ResumePhysicsStep(const Time& time);

    bool IsRunning(RoutineId id) const;
    size_t LiveCount() const { return live_; }
    /// Live routines belonging to `owner`.
    int CountOwnedBy(ObjectId owner) const;

private:
    struct Slot {
        Routine::Handle handle;
        ObjectId owner;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
        uint64_t suspendedFrame = 0;
        uint64_t suspendedStep = 0;
        bool running = false;
        bool stopRequested = false;
    };

    void Resume(uint32_t index, const Time& time);
    void AfterSuspend(uint32_t index, const Time& time);
    void Free(uint32_t index);
    bool Ready(const Slot& slot, const Time& time) const;

    std::vector<Slot> slots_ = std::vector<Slot>(1);
    uint32_t freeHead_ = 0;
    size_t live_ = 0;
};

}  // namespace gf
