/*
 * Runs the hero's bubble shield: Init raises it, OnFrame keeps it at the hero, and each hit passes
 * through TakeDamageOnShield to OnDamageAbsorbed. There a hit either starts a pulse or, at the
 * limit, raises onHitsExhausted for the owner to act on. Both the raise and the pulse work from
 * defaultScale, which Init must set first.
 */
#include "powerups/pu_damage_return_shield.h"

#include <algorithm>

#include "framework/effect_cues.h"
#include "framework/hero_view.h"
#include "platform/curves/curve_codecs.h"
#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"

namespace gf {

void PU_DamageReturn_Shield::Describe(TypeBuilder<PU_DamageReturn_Shield>& t) {
    t.Field("offset", &PU_DamageReturn_Shield::offset)
        .Field("damageAbsorbScaleCurve", &PU_DamageReturn_Shield::damageAbsorbScaleCurve)
        .State("target", &PU_DamageReturn_Shield::target)
        .State("active", &PU_DamageReturn_Shield::active)
        .State("gettingDestroyed", &PU_DamageReturn_Shield::gettingDestroyed)
        .State("defaultScale", &PU_DamageReturn_Shield::defaultScale)
        .State("hitsToExplodeCount", &PU_DamageReturn_Shield::hitsToExplodeCount)
        .State("currentHits", &PU_DamageReturn_Shield::currentHits)
        .Signal("onHitsExhausted", &PU_DamageReturn_Shield::onHitsExhausted)
        .Op("Init", &PU_DamageReturn_Shield::Init)
        .Op("Recharge", &PU_DamageReturn_Shield::Recharge)
        .Op("TakeDamageOnShield", &PU_DamageReturn_Shield::TakeDamageOnShield);
}
GF_REGISTER(PU_DamageReturn_Shield)

void PU_DamageReturn_Shield::OnCreated() {
    navMeshObstacle = node()->GetComponent<NavMeshObstacle>();
}

void PU_DamageReturn_Shield::Init(Vec3 scale, int hits) {
    if (NavMeshObstacle* obstacle = navMeshObstacle.get()) obstacle->SetEnabled(true);
    hitsToExplodeCount = hits;
    currentHits = 0;
    defaultScale = scale;
    gettingDestroyed = false;

    TweenSystem& tweens = TweenSystem::Of(engine());
    // Ends tweens still running on the node, so that an earlier one cannot fight the new growth
    // from zero.
    tweens.Kill(node());
    node()->SetLocalScale(Vec3(0.0f));
    tweens.Scale(*node(), defaultScale, kRaiseSeconds);

    const HeroView* player = HeroView::Existing();
    // Without a hero view the target is null: the bubble is still active and absorbs hits, but
    // OnFrame leaves it where it stands.
    target = player ? player->GetPlayerTransform() : nullptr;
    active = true;
}

void PU_DamageReturn_Shield::Recharge() {
    currentHits = 0;
}

void PU_DamageReturn_Shield::TakeDamageOnShield() {
    OnDamageAbsorbed();
}

void PU_DamageReturn_Shield::OnDamageAbsorbed() {
    if (gettingDestroyed || !active) return;
    cues::OneShotSound().Raise(kAbsorbSound);
    ++currentHits;
    // With a limit of 3, hits 1 and 2 pulse and hit 3 raises the signal; later hits only sound and
    // count. A limit of 0 still raises it at the first hit, because the comparison uses at least
    // 1.
    if (currentHits >= hitsToExplodeCount) {
        // Raised once: the owner's reset bursts the bubble, and a burst ignores further hits.
        if (currentHits == std::max(hitsToExplodeCount, 1)) onHitsExhausted.Raise();
        return;
    }
    // A new hit restarts the pulse from the curve's beginning; two routines running together would
    // both write the scale.
    StopAllRoutines();
    StartRoutine(DamageAbsorbScaleRoutine());
}

Routine PU_DamageReturn_Shield::DamageAbsorbScaleRoutine() {
    float t = 0.0f;
    do {
        node()->SetLocalScale(defaultScale * damageAbsorbScaleCurve.Evaluate(t));
        t += kPulseRate * time().deltaTime;
        co_await NextFrame{};
    } while (t <= 1.0f);
}

void PU_DamageReturn_Shield::OnFrame() {
    if (!active) return;
    if (const Node* followed = target.get()) node()->SetPosition(followed->position() + offset);
}

}  // namespace gf
