// Timed routines: C++20 coroutines that run across frames.
//
//   Routine Blink(Node* n) {
//       while (true) { n->SetActive(!n->activeSelf()); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(node()));
//
// A routine belongs to the component that started it. It waits for game seconds, real
// seconds, the next frame, the next physics step or a condition; its owner can stop it, one or
// all, and stopping destroys the coroutine frame with its locals. No routine outlives its owner.
// A routine that holds a handle to a node must check it after every wait: the node may be gone.
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>
#include "platform/routines/routine_frame_pool.h"

namespace gf {

enum class WaitKind : uint8_t { NextFrame, GameSeconds, RealSeconds, PhysicsStep, Condition };

struct RoutineWait {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0.0;  // relative when set by an awaiter; the scheduler makes it absolute
    bool (*condition)(void*) = nullptr;
    void* conditionContext = nullptr;
};

struct RoutineId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from a pool: starting a routine in a steady frame allocates nothing.
        static void* operator new(std::size_t size) { return routine_frames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            routine_frames::Free(frame, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine to the scheduler, which then owns it.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes once `seconds` of game time have passed (never while the time scale is 0).
struct WaitSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{WaitKind::GameSeconds, seconds, nullptr, nullptr}};
    }
};

/// Resumes once `seconds` of real time have passed, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{WaitKind::RealSeconds, seconds, nullptr, nullptr}};
    }
};

/// Resumes in the next frame's routine phase.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const {
        return {{WaitKind::NextFrame, 0, nullptr, nullptr}};
    }
};

/// Resumes after the next physics step.
struct NextPhysicsStep {
    detail::WaitAwaiter operator co_await() const {
        return {{WaitKind::PhysicsStep, 0, nullptr, nullptr}};
    }
};

/// Resumes in the first routine phase in which `predicate()` is true; does not wait at all if
/// it already is. The predicate lives in the coroutine frame, so waiting allocates nothing.
template <class Predicate>
struct WaitUntil {
    Predicate predicate;

    bool await_ready() { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = {WaitKind::Condition, 0,
                            [](void* p) { return (*static_cast<Predicate*>(p))(); }, &predicate};
    }
    void await_resume() const noexcept {}
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

}  // namespace gf
