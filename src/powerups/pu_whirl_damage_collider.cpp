/*
 * Turns a trigger contact into a hit: the entering collider's node is checked for an
 * EnemyDamageCollider, and the target that marker hands out takes currentDamage.
 */
#include "powerups/pu_whirl_damage_collider.h"

#include "enemies/enemy_damage_collider.h"
#include "framework/effect_cues.h"
#include "framework/i_enemy_team_damagable.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void PU_Whirl_DamageCollider::Describe(TypeBuilder<PU_Whirl_DamageCollider>& t) {
    t.State("currentDamage", &PU_Whirl_DamageCollider::currentDamage);
}
GF_REGISTER(PU_Whirl_DamageCollider)

void PU_Whirl_DamageCollider::OnTriggerEntered(Collider& other) {
    const auto* marker = other.node()->GetComponent<EnemyDamageCollider>();
    if (!marker) return;
    // Raised before the target is looked up, so a marker that yields no target still raises the
    // cue.
    cues::PowerUpHit().Raise(other.node()->position());
    if (IEnemyTeamDamagable* target = marker->GetDamagable()) target->TakeDamage(currentDamage);
}

}  // namespace gf
