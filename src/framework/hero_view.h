// What the play code below the hero (enemies, allies, power-ups) sees of him: where he stands,
// the states it reads, the changes it listens to, and the two blows the enemy side deals him.
// The hero implements it and registers himself; nothing here can steer him.
#pragma once

#include "platform/events/event.h"
#include "platform/math/math.h"
#include "platform/scene/object.h"

namespace gf {

class Node;

class HeroView {
public:
    /// The live hero, or nullptr when the scene has none (or his node is being destroyed).
    static HeroView* Existing();

    /// The active model's position plus `forwardOffset` along its forward.
    virtual Vec3 GetPlayerPosition(float forwardOffset = 0.0f) const = 0;
    virtual Node* GetPlayerTransform() const = 0;
    /// Whether `body` is one of the hero's models, the ones enemy shots hurt him through.
    virtual bool IsHeroBody(const Node& body) const = 0;

    virtual bool IsTrappedInCircleArea() const = 0;
    virtual bool IsShieldActive() const = 0;
    virtual bool IsStunned() const = 0;
    /// Automatic actions are suspended by a cast.
    virtual bool IsCastingSpecial() const = 0;

    virtual Event<bool>& OnShieldActivated() = 0;
    /// Raised before the flag changes: listeners still read the old value.
    virtual Event<bool>& OnTrappedInArea() = 0;

    /// `dir` points from the hero toward the attacker.
    virtual void TakeDamage(float damage, Vec3 dir) = 0;
    virtual void StunPlayer(Vec3 hitPosition) = 0;

protected:
    virtual ~HeroView() = default;
    /// Becomes the hero that Existing answers; `self` is the object that implements the view.
    static void Register(HeroView* view, const Object* self);
    /// Whether the implementing object is being destroyed, which Existing treats as absent.
    virtual bool IsLeaving() const = 0;
};

/// A kept reference to the hero that reads as absent once he has died, like a Handle.
/// Taken from HeroView::Existing(); any other view, or none, makes an empty reference.
class HeroRef {
public:
    HeroRef() = default;
    HeroRef(HeroView* view);  // NOLINT: implicit, like a Handle
    HeroView* get() const { return Object::Resolve(id_) ? view_ : nullptr; }
    HeroView* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class HeroView;
    ObjectId id_;
    HeroView* view_ = nullptr;
};

}  // namespace gf
