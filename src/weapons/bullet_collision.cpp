/*
 * Turns particle hits of a bullet effect into damage, a sound cue and impact cues. Damage and
 * sound need both a damagable enemy collider and a hero, while the impact cues are raised for
 * every contact in the report, whatever was struck. TakeCode fills in bulletCode two frames after
 * the first enable; until then impacts use its initial value.
 */
#include "weapons/bullet_collision.h"

#include "enemies/enemy_damage_collider.h"
#include "framework/effect_cues.h"
#include "framework/i_enemy_team_damagable.h"
#include "platform/particles/particle_collision.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/player_brain.h"
#include "player/player_data.h"

namespace gf {

void BulletCollision::Describe(TypeBuilder<BulletCollision>& t) {
    t.Field("Offset", &BulletCollision::Offset)
        .State("bulletCode", &BulletCollision::bulletCode)
        .State("damageDealt", &BulletCollision::damageDealt);
}
GF_REGISTER(BulletCollision)

void BulletCollision::OnFirstEnabled() {
    StartRoutine(TakeCode());
}

Routine BulletCollision::TakeCode() {
    // The brain has its character's data from its second frame on.
    co_await NextFrame{};
    co_await NextFrame{};
    PlayerBrain* brain = PlayerBrain::Existing();
    if (brain && brain->playerData) bulletCode = brain->playerData->uniqueID;
}

void BulletCollision::OnParticleHit(const ParticleHit& hit) {
    Node* target = hit.colliderNode;
    if (!target) return;
    auto* marker = target->GetComponent<EnemyDamageCollider>();
    IEnemyTeamDamagable* damagable = marker ? marker->GetDamagable() : nullptr;
    PlayerBrain* brain = PlayerBrain::Existing();
    if (damagable && brain) {
        // Asked for at each report, so the hit uses the hero's damage at the moment of impact, not
        // of firing.
        const float damage = brain->GetDamage();
        damagable->TakeDamage(damage);
        damageDealt += damage;
        cues::OneShotSound().Raise("Hit");
    }
    // The position is moved out along the normal: with the default Offset, a hit on level ground
    // places the effect 0.1 above it.
    for (const ParticleCollisionEvent& e : hit.events)
        cues::BulletHit().Raise(bulletCode, e.intersection + e.normal * Offset,
                                LookRotation(e.intersection + e.normal));
}

}  // namespace gf
