#include "platform/routines/routine_scheduler.h"

#include <exception>

#include "platform/log/log.h"
#include "platform/time/time.h"

namespace gf {

void Routine::promise_type::unhandled_exception() {
    // Game code reports failures instead of throwing; a throw that escapes a routine ends it.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::Error("routine ended by an exception: {}", e.what());
    } catch (...) {
        log::Error("routine ended by an unknown exception");
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& slot : slots_)
        if (slot.handle) slot.handle.destroy();
}

RoutineId RoutineScheduler::Start(Routine routine, ObjectId owner, const Time& time) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    uint32_t index;
    if (freeHead_ != 0) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.handle = handle;
    slot.owner = owner;
    slot.stopRequested = false;
    ++live_;
    const RoutineId id{index, slot.generation};
    Resume(index, time);
    return IsRunning(id) ? id : RoutineId{};
}

void RoutineScheduler::Resume(uint32_t index, const Time& time) {
    slots_[index].running = true;
    Routine::Handle handle = slots_[index].handle;
    handle.resume();
    // The slot vector may have grown while the routine ran (it can start others).
    Slot& slot = slots_[index];
    slot.running = false;
    if (slot.stopRequested || handle.done()) {
        Free(index);
        return;
    }
    AfterSuspend(index, time);
}

void RoutineScheduler::AfterSuspend(uint32_t index, const Time& time) {
    Slot& slot = slots_[index];
    RoutineWait& wait = slot.handle.promise().wait;
    if (wait.kind == WaitKind::GameSeconds) wait.seconds += time.time;
    if (wait.kind == WaitKind::RealSeconds) wait.seconds += time.unscaledTime;
    slot.suspendedFrame = time.frameCount;
    slot.suspendedStep = time.physicsStepCount;
}

void RoutineScheduler::Free(uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.handle) slot.handle.destroy();
    slot.handle = {};
    slot.owner = {};
    ++slot.generation;
    slot.nextFree = freeHead_;
    freeHead_ = index;
    --live_;
}

bool RoutineScheduler::Ready(const Slot& slot, const Time& time) const {
    // A routine never resumes in the frame in which it went to sleep.
    if (slot.suspendedFrame == time.frameCount) return false;
    const RoutineWait& wait = slot.handle.promise().wait;
    switch (wait.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return time.time >= wait.seconds;
        case WaitKind::RealSeconds:
            return time.unscaledTime >= wait.seconds;
        case WaitKind::Condition:
            return wait.condition(wait.conditionContext);
        case WaitKind::PhysicsStep:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame(const Time& time) {
    const size_t count = slots_.size();
    for (size_t i = 1; i < count; ++i) {
        Slot& slot = slots_[i];
        if (!slot.handle || slot.running) continue;
        if (Ready(slot, time)) Resume(static_cast<uint32_t>(i), time);
    }
}

void RoutineScheduler::ResumePhysicsStep(const Time& time) {
    const size_t count = slots_.size();
    for (size_t i = 1; i < count; ++i) {
        Slot& slot = slots_[i];
        if (!slot.handle || slot.running) continue;
        if (slot.handle.promise().wait.kind != WaitKind::PhysicsStep) continue;
        if (slot.suspendedStep == time.physicsStepCount) continue;
        Resume(static_cast<uint32_t>(i), time);
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    if (!IsRunning(id)) return;
    Slot& slot = slots_[id.index];
    if (slot.running)
        slot.stopRequested = true;  // it stopped itself: destroy it once it suspends
    else
        Free(id.index);
}

int RoutineScheduler::StopAll(ObjectId owner) {
    int stopped = 0;
    for (size_t i = 1; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!slot.handle || !(slot.owner == owner) || slot.stopRequested) continue;
        ++stopped;
        if (slot.running)
            slot.stopRequested = true;
        else
            Free(static_cast<uint32_t>(i));
    }
    return stopped;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return false;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation && slot.handle && !slot.stopRequested;
}

int RoutineScheduler::CountOwnedBy(ObjectId owner) const {
    int count = 0;
    for (size_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].handle && slots_[i].owner == owner && !slots_[i].stopRequested) ++count;
    return count;
}

}  // namespace gf
