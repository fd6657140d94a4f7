// The bubble of the damage-return power-up around the hero. Enemy blows and shots that reach one
// of its colliders are absorbed here instead of hurting anyone behind it; each absorbed hit
// counts toward the burst and makes the bubble pulse.
//
// What lives here now is the part the enemy side relies on: raising the bubble, following the
// hero, absorbing hits (each with its sound and a pulse) and reporting the last one. The owning
// power-up (the cast, the colour gradient, the burst and its damage) joins with the power-up work
// and answers `onHitsExhausted` with its reset.
//
// Content: the node carries a trigger collider for the burst and a solid one on the
// "Player/Shield" layer, which the enemies' shots need (particles pass through triggers), and a
// NavMeshObstacle that enemies path around while the bubble is up.
#pragma once

#include "framework/i_hit_absorbing_shield.h"
#include "platform/curves/curve.h"
#include "platform/events/event.h"
#include "platform/math/math.h"
#include "platform/routines/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class NavMeshObstacle;

class PU_DamageReturn_Shield final : public Component, public IHitAbsorbingShield {
    GF_TYPE(PU_DamageReturn_Shield)

public:
    static void Describe(TypeBuilder<PU_DamageReturn_Shield>& t);

    /// World offset of the bubble from the hero's model.
    Vec3 offset{0.0f};
    /// Scale factor of the pulse after a hit over 0..1 (about half a second).
    Curve damageAbsorbScaleCurve;

    /// The node followed: the hero's model, taken at Init.
    Handle<Node> target;
    /// Up: follows the hero and absorbs hits.
    bool active = false;
    /// Bursting: hits are ignored.
    bool gettingDestroyed = false;
    Vec3 defaultScale{1.0f};
    /// Hits this bubble absorbs before it bursts.
    int hitsToExplodeCount = 0;
    int currentHits = 0;
    Handle<NavMeshObstacle> navMeshObstacle;

    /// Raised once, at the hit that reaches `hitsToExplodeCount`.
    Event<> onHitsExhausted;

    /// Raises the bubble: grows from nothing to `scale` in kRaiseSeconds and absorbs `hits` hits.
    void Init(Vec3 scale, int hits);
    /// Back to full strength without raising it anew.
    void Recharge();
    /// One enemy hit reached the bubble; nothing while it is down or bursting.
    void TakeDamageOnShield() override;

    void OnCreated() override;
    void OnFrame() override;

    static constexpr float kRaiseSeconds = 0.2f;
    /// The pulse runs at twice the curve's pace: half a second for a 0..1 curve.
    static constexpr float kPulseRate = 2.0f;
    /// The sound of each absorbed hit.
    static constexpr const char* kAbsorbSound = "DamageReturn";

private:
    void OnDamageAbsorbed();
    Routine DamageAbsorbScaleRoutine();
};

}  // namespace gf
