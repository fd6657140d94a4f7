// Behaviour attached to a node. The engine calls the hooks below; a type overrides only the ones
// it needs. A disabled component gets no frame or physics-step calls; the components of an
// inactive node get none at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/reflect/type_info.h"
#include "platform/routines/routine.h"
#include "platform/scene/object.h"

namespace gf {

class Node;
class Scene;
class Engine;
class Random;
struct Time;
class Collider;
struct Collision;
struct ParticleHit;

class Component : public Object, public Reflected {
public:
    ~Component() override;

    Node* node() const { return node_; }
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its node active in the hierarchy: the state in which hooks are called.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    /// Its OnFirstEnabled has run: it has set itself up and is in play.
    bool isSetUp() const { return firstEnabledDone_; }

    // --- life cycle hooks -----------------------------------------------------------------
    /// Once, when the node is first active (immediately, if it already is).
    virtual void OnCreated() {}
    /// Once, before the first frame or physics step in which the component is active and enabled.
    virtual void OnFirstEnabled() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFrame() {}
    /// After every component's frame step.
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnTriggerStayed(Collider& /*other*/) {}
    virtual void OnTriggerLeft(Collider& /*other*/) {}
    virtual void OnCollision(const Collision& /*collision*/) {}
    virtual void OnParticleHit(const ParticleHit& /*hit*/) {}
    virtual void OnAppPaused(bool /*paused*/) {}
    virtual void OnDestroyed() {}

    // --- timed routines ---------------------------------------------------------------------
    /// Runs the routine to its first wait now; it then resumes in the routine phase of each
    /// frame until it ends. The routine belongs to this component and dies with it, and with
    /// the node's deactivation.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // --- delayed calls ----------------------------------------------------------------------
    /// Calls `fn` after `seconds` of game time (or real time). Cancelled when this component dies.
    uint64_t CallLater(float seconds, std::function<void()> fn, bool realTime = false);
    void CancelCall(uint64_t id);
    void CancelAllCalls();

    /// Destroys this component at the end of the frame.
    void Destroy();
    bool isDestroyed() const { return destroyPending_; }

private:
    friend class Node;
    friend class Scene;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // OnCreated has run
    bool firstEnabledDone_ = false;
    bool firstEnabledQueued_ = false;
    bool live_ = false;  // currently counted as active and enabled (OnEnabled ran)
    bool destroyPending_ = false;
    // live_ and the node active in the hierarchy, kept as either changes: systems ask it of
    // every member each frame, and reading the node's flag meant a miss on the node as well.
    bool activeAndEnabled_ = false;
    uint32_t listIndex_[3] = {~0u, ~0u, ~0u};  // position on the per-phase hook lists
};

}  // namespace gf
