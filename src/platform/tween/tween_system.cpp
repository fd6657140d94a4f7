/*
 * Runs timed changes of node transforms and plain values, advanced once per call of Tweens. Add
 * puts a new tween in the incoming list, and the next advance moves it to the main list, counts
 * down its delay and applies its progress. TweenRef stores only the system and an id, and looks
 * the tween up for each call. Finishing and killing mark a tween dead; dead entries are swept out
 * at the end of an advance, so lists keep their order while callbacks run.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>

#include "platform/curves/curve.h"
#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"
#include "platform/scene/node.h"

namespace gf {

// --- TweenRef ----------------------------------------------------------------------------------

TweenRef& TweenRef::SetEase(Ease ease) {
    // Find gives null for a finished or killed tween, so a setter on an old reference does nothing
    // and chaining still works.
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->ease = ease;
    return *this;
}
TweenRef& TweenRef::SetCurve(const Curve* curve) {
    // A curve takes precedence over the ease in Apply; null goes back to the ease.
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->curve = curve;
    return *this;
}
TweenRef& TweenRef::SetDelay(float seconds) {
    // Also works on a tween already under way: its elapsed time stands still until the new delay
    // has run out.
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->delay = std::max(0.0f, seconds);
    return *this;
}
TweenRef& TweenRef::SetRealTime(bool realTime) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->realTime = realTime;
    return *this;
}
TweenRef& TweenRef::OnUpdate(std::function<void()> fn) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->onUpdate = std::move(fn);
    return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->onComplete = std::move(fn);
    return *this;
}
TweenRef& TweenRef::SetTarget(const Object* target) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) {
        // A null target removes the tween from the reach of Kill by object, even for its own node.
        // A node tween still ends with its node, which Apply checks separately.
        t->target = target ? target->id() : ObjectId{};
        t->hasTarget = target != nullptr;
    }
    return *this;
}
// Completing jumps to the end value and runs the update and completion callbacks; a plain kill
// leaves the value where it is and runs neither.
void TweenRef::Kill(bool complete) {
    auto* t = system_ ? system_->Find(id_) : nullptr;
    if (!t) return;
    if (complete) system_->Finish(*t);
    t->dead = true;
}
bool TweenRef::IsActive() const {
    return system_ && system_->Find(id_) != nullptr;
}

// --- TweenSystem -------------------------------------------------------------------------------

TweenSystem::TweenSystem(Engine&) {
    Reserve(256);
}

// The result is dereferenced unchecked, so the engine must already hold this system.
TweenSystem& TweenSystem::Of(Engine& engine) {
    return *engine.GetSystem<TweenSystem>();
}

void TweenSystem::Reserve(size_t count) {
    tweens_.reserve(count);
    incoming_.reserve(count);
}

TweenRef TweenSystem::Add(Tween tween) {
    // Ids only rise, which keeps both lists sorted by id; the binary search in Find depends on
    // that.
    tween.id = nextId_++;
    // A node tween without a target of its own gets its node as target, so Kill on the node finds
    // it. Index 0 stands for no node.
    if (!tween.hasTarget && tween.node.index != 0) {
        tween.target = tween.node;
        tween.hasTarget = true;
    }
    incoming_.push_back(std::move(tween));
    return TweenRef(this, incoming_.back().id);
}

TweenSystem::Tween* TweenSystem::Find(uint64_t id) {
    // New tweens sit at the back of `incoming_`, so option setters right after creation are cheap.
    for (auto it = incoming_.rbegin(); it != incoming_.rend(); ++it)
        if (it->id == id) return it->dead ? nullptr : &*it;
    // Dead tweens stay in the list until the sweep, so a matching id must also be alive. The
    // pointer returned holds only until the list it points into changes.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const Tween& t, uint64_t v) { return t.id < v; });
    if (it != tweens_.end() && it->id == id && !it->dead) return &*it;
    return nullptr;
}

namespace {

// The part every node tween shares: which node, what kind, how long.
template <class TweenT, class KindT>
TweenT NodeTween(KindT kind, Node& node, float duration) {
    // The start value is left unset here, because Start reads it from the node on the first Apply.
    TweenT t;
    t.kind = kind;
    t.node = node.id();
    t.duration = duration;
    return t;
}

}  // namespace

TweenRef TweenSystem::Move(Node& node, Vec3 to, float duration) {
    Tween t = NodeTween<Tween>(TweenKind::Move, node, duration);
    t.to = Vec4(to, 0.0f);
    return Add(std::move(t));
}

TweenRef TweenSystem::MoveAxis(Node& node, int axis, float to, float duration) {
    Tween t = NodeTween<Tween>(TweenKind::MoveAxis, node, duration);
    // Out-of-range axes are clamped, since the axis later indexes a vector's components.
    t.axis = std::clamp(axis, 0, 2);
    // The value fills all four components, so Apply can read it from x whichever axis is moved.
    t.to = Vec4(to);
    return Add(std::move(t));
}

TweenRef TweenSystem::LocalMove(Node& node, Vec3 to, float duration) {
    Tween t = NodeTween<Tween>(TweenKind::LocalMove, node, duration);
    t.to = Vec4(to, 0.0f);
    return Add(std::move(t));
}

TweenRef TweenSystem::Rotate(Node& node, Quat to, float duration) {
    Tween t = NodeTween<Tween>(TweenKind::Rotate, node, duration);
    // Unit length is needed by the interpolation and by the dot product test in Apply.
    t.toRotation = glm::normalize(to);
    return Add(std::move(t));
}

TweenRef TweenSystem::LocalRotate(Node& node, Quat to, float duration) {
    Tween t = NodeTween<Tween>(TweenKind::LocalRotate, node, duration);
    t.toRotation = glm::normalize(to);
    return Add(std::move(t));
}

TweenRef TweenSystem::Scale(Node& node, Vec3 to, float duration) {
    Tween t = NodeTween<Tween>(TweenKind::Scale, node, duration);
    t.to = Vec4(to, 0.0f);
    return Add(std::move(t));
}

TweenRef TweenSystem::Value(const Object* target, float from, float to, float duration,
                            std::function<void(float)> onValue) {
    Tween t;
    t.kind = TweenKind::Value;
    // With a target, the tween ends without completing once the target is gone; with null, nothing
    // but a kill cuts it short.
    t.target = target ? target->id() : ObjectId{};
    t.hasTarget = target != nullptr;
    t.from = Vec4(from);
    t.to = Vec4(to);
    t.duration = duration;
    t.onFloat = std::move(onValue);
    return Add(std::move(t));
}

TweenRef TweenSystem::Value(const Object* target, Vec3 from, Vec3 to, float duration,
                            std::function<void(Vec3)> onValue) {
    Tween t;
    t.kind = TweenKind::ValueVec3;
    t.target = target ? target->id() : ObjectId{};
    t.hasTarget = target != nullptr;
    t.from = Vec4(from, 0.0f);
    t.to = Vec4(to, 0.0f);
    t.duration = duration;
    t.onVec3 = std::move(onValue);
    return Add(std::move(t));
}

// Runs on the first Apply, after any delay, so a node moved during the delay starts from where it
// is then. Value tweens already carry their start and have no node.
void TweenSystem::Start(Tween& t, Node* node) {
    t.started = true;
    if (!node) return;
    switch (t.kind) {
        case TweenKind::Move:
            t.from = Vec4(node->position(), 0.0f);
            break;
        case TweenKind::MoveAxis:
            t.from = Vec4(node->position()[t.axis]);
            break;
        case TweenKind::LocalMove:
            t.from = Vec4(node->localPosition(), 0.0f);
            break;
        case TweenKind::Rotate:
            t.fromRotation = node->rotation();
            break;
        case TweenKind::LocalRotate:
            t.fromRotation = node->localRotation();
            break;
        case TweenKind::Scale:
            t.from = Vec4(node->localScale(), 0.0f);
            break;
        case TweenKind::Value:
        case TweenKind::ValueVec3:
            break;
    }
}

// Puts the tween at progress p, returning false when its node or target is gone; callers then drop
// it without running the completion callback.
bool TweenSystem::Apply(Tween& t, float p) {
    Node* node = nullptr;
    if (t.node.index != 0) {
        node = static_cast<Node*>(Object::Resolve(t.node));
        if (!node || node->isDestroyed()) return false;
    }
    // A node's tween targets its node unless told otherwise: that one is resolved once.
    if (t.hasTarget && !(node && t.target == t.node) && !Object::Resolve(t.target)) return false;
    if (!t.started) Start(t, node);
    const float e = t.curve ? t.curve->Evaluate(p) : Evaluate(t.ease, p);
    // Nothing clamps e, so an overshooting ease passes the end: from 2 to 10 with e = 1.1 gives
    // 10.8.
    const Vec4 v = t.from + (t.to - t.from) * e;
    switch (t.kind) {
        case TweenKind::Move:
            node->SetPosition(Vec3(v));
            break;
        case TweenKind::MoveAxis: {
            // The position is read afresh so that only one axis changes; tweens on x and y of the
            // same node can run side by side.
            Vec3 pos = node->position();
            pos[t.axis] = v.x;
            node->SetPosition(pos);
            break;
        }
        case TweenKind::LocalMove:
            node->SetLocalPosition(Vec3(v));
            break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            // Eases may overshoot (back, elastic): mix past the ends rather than clamp.
            Quat a = t.fromRotation, b = t.toRotation;
            // A quaternion and its negative are the same rotation; flipping b makes the turn take
            // the shorter way.
            if (glm::dot(a, b) < 0.0f) b = -b;
            // Past the ends the mix is a straight line, 1.1b - 0.1a for e = 1.1, and normalising
            // makes it a rotation again.
            const Quat q =
                glm::normalize(e >= 0.0f && e <= 1.0f ? glm::slerp(a, b, e) : a + (b - a) * e);
            t.kind == TweenKind::Rotate ? node->SetRotation(q) : node->SetLocalRotation(q);
            break;
        }
        case TweenKind::Scale:
            node->SetLocalScale(Vec3(v));
            break;
        case TweenKind::Value:
            if (t.onFloat) t.onFloat(v.x);
            break;
        case TweenKind::ValueVec3:
            if (t.onVec3) t.onVec3(Vec3(v));
            break;
    }
    // Runs after the new value is in place, on the final step too.
    if (t.onUpdate) t.onUpdate();
    return true;
}

void TweenSystem::Finish(Tween& t) {
    if (t.dead) return;
    t.dead = true;  // first, so a completion that kills its own target's tweens skips this one
    // A tween finished before its first step still gets its start value here, because Apply calls
    // Start.
    if (!Apply(t, 1.0f)) return;
    if (t.onComplete) t.onComplete();
}

void TweenSystem::Tweens(Engine& engine) {
    // Tweens started since the last advance join here; ids rise, so the list stays sorted.
    for (auto& t : incoming_) tweens_.push_back(std::move(t));
    incoming_.clear();

    const Time& time = engine.time();
    // Callbacks may add tweens during this walk; those go to the incoming list, so this list does
    // not grow under the reference and the new ones wait for the next advance.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.dead) continue;
        float dt = t.realTime ? time.unscaledDeltaTime : time.deltaTime;
        if (t.delay > 0.0f) {
            // Time left over from the delay counts as progress: with a delay of 0.05 and frames of
            // 0.02, the third frame uses 0.01 and passes 0.01 on.
            const float used = std::min(t.delay, dt);
            t.delay -= used;
            dt -= used;
            if (t.delay > 0.0f) continue;
        }
        t.elapsed += dt;
        // A duration of zero finishes on the first advance after the delay.
        if (t.elapsed >= t.duration) {
            Finish(t);
            continue;
        }
        if (!Apply(t, t.duration > 0.0f ? t.elapsed / t.duration : 1.0f)) t.dead = true;
    }
    // Removal waits until the walk is over, so no index shifts during it, and the survivors keep
    // their id order.
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const ObjectId id = target->id();
    int killed = 0;
    auto killIn = [&](std::vector<Tween>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            Tween& t = list[i];
            // Matching the node as well finds a node tween that was given another target. Dead
            // entries are passed over, so none is counted twice.
            if (t.dead || !t.hasTarget || !(t.target == id || t.node == id)) continue;
            ++killed;
            if (complete)
                Finish(t);
            else
                t.dead = true;
        }
    };
    killIn(tweens_);
    killIn(incoming_);
    return killed;
}

// Only marks the tweens, with no end values or callbacks; nothing moves, so an advance in progress
// simply skips them.
void TweenSystem::KillAll() {
    for (auto& t : tweens_) t.dead = true;
    for (auto& t : incoming_) t.dead = true;
}

size_t TweenSystem::activeCount() const {
    size_t n = 0;
    // Dead entries may still await the sweep, so the list sizes alone would count too many.
    // Delayed tweens count as active.
    for (const auto& t : tweens_) n += !t.dead;
    for (const auto& t : incoming_) n += !t.dead;
    return n;
}

GF_REGISTER_SYSTEM(TweenSystem, system_order::kTweens,
                   [](Engine& e) { return std::make_unique<TweenSystem>(e); })

}  // namespace gf
