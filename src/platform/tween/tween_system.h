// Tweens: a node's position (world, one world axis, or local), rotation or scale, or a plain
// value, eased from where it is when the tween starts to an end value over a duration.
//
//   auto& tweens = TweenSystem::Of(engine());
//   tweens.Move(*coin, target, 0.4f).SetEase(Ease::OutBack).OnComplete([this] { Collect(); });
//   tweens.Value(this, 0.0f, 1.0f, 0.25f, [this](float a) { fade = a; }).SetRealTime(true);
//
// Tweens advance in the engine's Tweens phase, after the late-frame steps. A tween's start value
// is taken when its delay has run out. Game-time tweens follow the time scale; real-time tweens
// also run while it is 0. A tween whose target (node, or the object a value tween is tied to)
// is destroyed ends quietly: no more updates, no completion.
//
// Callbacks may start and kill tweens; a tween started inside a callback first advances in the
// next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/math/math.h"
#include "platform/scene/object.h"
#include "platform/tween/easing.h"

namespace gf {

class Curve;
class Engine;
class Node;
class TweenSystem;

enum class TweenKind { Move, MoveAxis, LocalMove, Rotate, LocalRotate, Scale, Value, ValueVec3 };

/// A started tween, for setting its options right after creation or killing it later. Holding
/// one is safe after the tween has ended: calls on it then do nothing.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(TweenSystem* system, uint64_t id) : system_(system), id_(id) {}

    TweenRef& SetEase(Ease ease);
    /// Eases by a curve over 0..1 instead (its value at the eased progress); the curve must
    /// outlive the tween (curves are component settings or assets).
    TweenRef& SetCurve(const Curve* curve);
    /// Seconds before the tween starts (real or game time, as the tween runs).
    TweenRef& SetDelay(float seconds);
    /// Runs on unscaled time, so it moves while the game is frozen.
    TweenRef& SetRealTime(bool realTime = true);
    /// Called after each advance (value tweens also get their own value callback).
    TweenRef& OnUpdate(std::function<void()> fn);
    TweenRef& OnComplete(std::function<void()> fn);
    /// Ties a node tween also to another object for Kill(target), e.g. the component that made it.
    TweenRef& SetTarget(const Object* target);

    /// Stops the tween; with `complete` it jumps to its end value and calls its completion.
    void Kill(bool complete = false);
    bool IsActive() const;
    uint64_t id() const { return id_; }

private:
    TweenSystem* system_ = nullptr;
    uint64_t id_ = 0;
};

class TweenSystem final : public FrameSystem {
public:
    explicit TweenSystem(Engine& engine);
    const char* name() const override { return "Tweens"; }
    void Tweens(Engine& engine) override;

    /// The engine's tween system (every engine has one).
    static TweenSystem& Of(Engine& engine);

    /// World position to `to`, in `duration` seconds (0 completes at the next advance).
    TweenRef Move(Node& node, Vec3 to, float duration);
    /// One world axis (0 x, 1 y, 2 z) of the position; the other two stay free to change.
    TweenRef MoveAxis(Node& node, int axis, float to, float duration);
    TweenRef LocalMove(Node& node, Vec3 to, float duration);
    /// World rotation to `to` along the shortest arc.
    TweenRef Rotate(Node& node, Quat to, float duration);
    TweenRef LocalRotate(Node& node, Quat to, float duration);
    /// Local scale.
    TweenRef Scale(Node& node, Vec3 to, float duration);
    /// `onValue` gets the eased value each advance. With a `target`, the tween dies with it.
    TweenRef Value(const Object* target, float from, float to, float duration,
                   std::function<void(float)> onValue);
    TweenRef Value(const Object* target, Vec3 from, Vec3 to, float duration,
                   std::function<void(Vec3)> onValue);

    /// Ends every tween tied to `target` (a node or the object given to Value/SetTarget); with
    /// `complete`, each first jumps to its end and calls its completion. Returns how many.
    int Kill(const Object* target, bool complete = false);
    void KillAll();
    /// Tweens running or waiting out their delay.
    size_t activeCount() const;
    /// Room for this many tweens without growing storage in a frame.
    void Reserve(size_t count);

private:
    friend class TweenRef;

    struct Tween {
        uint64_t id = 0;
        TweenKind kind = TweenKind::Value;
        ObjectId node;    // the moved node; empty for value tweens
        ObjectId target;  // what Kill(target) matches; empty for value tweens with no target
        bool hasTarget = false;
        int axis = 0;
        Vec4 from{0.0f}, to{0.0f};
        Quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
        float duration = 0.0f, delay = 0.0f, elapsed = 0.0f;
        Ease ease = Ease::OutQuad;
        const Curve* curve = nullptr;
        bool realTime = false, started = false, dead = false;
        std::function<void(float)> onFloat;
        std::function<void(Vec3)> onVec3;
        std::function<void()> onUpdate, onComplete;
    };

    TweenRef Add(Tween tween);
    Tween* Find(uint64_t id);
    /// Applies progress p (0..1, eased inside); false when the target has gone.
    bool Apply(Tween& t, float p);
    void Start(Tween& t, Node* node);
    void Finish(Tween& t);

    std::vector<Tween> tweens_;
    std::vector<Tween> incoming_;  // started since the last advance
    uint64_t nextId_ = 1;
};

}  // namespace gf
