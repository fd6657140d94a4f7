/*
 * Turns the particle hits of an enemy's emitter into an effect and damage. The brain above the
 * emitter is found once at creation, and at each hit it supplies the damage and the effect. The
 * effect is raised first, then at most one target is served: a shield, else the hero, else an
 * ally.
 */
#include "enemies/enemy_projectile.h"

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "framework/effect_cues.h"
#include "framework/hero_view.h"
#include "framework/i_hit_absorbing_shield.h"
#include "framework/i_player_team_damagable.h"
#include "platform/particles/particle_collision.h"
#include "platform/particles/particle_system.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void EnemyProjectile::Describe(TypeBuilder<EnemyProjectile>& t) {
    t.Field("Offset", &EnemyProjectile::Offset)
        .State("ps", &EnemyProjectile::ps)
        .State("baseBrain", &EnemyProjectile::baseBrain)
        .State("numCollisionEvents", &EnemyProjectile::numCollisionEvents)
        .State("hitsLanded", &EnemyProjectile::hitsLanded);
}
GF_REGISTER(EnemyProjectile)

void EnemyProjectile::OnCreated() {
    ps = node()->GetComponent<ParticleSystem>();
    baseBrain = node()->GetComponentInParent<EnemyBrainBase>();
}

// The brain is read at the moment of impact, so a shot in flight uses the damage and attack type
// current when it lands. False leaves the hit without effect or damage.
bool EnemyProjectile::ShooterOf(Shot& shot) const {
    if (const EnemyBrainBase* brain = baseBrain.get()) {
        shot.damage = brain->enemyData ? brain->enemyData->damagePower : 0.0f;
        switch (brain->attackType) {
            case EnemyAttackType::TripleFlying:
                shot.vfx = &cues::FlyingEnemyTripleHit();
                break;
            case EnemyAttackType::SingleFlying:
                shot.vfx = &cues::FlyingEnemySingleHit();
                break;
            default:
                // Other attack types still deal damage, only without a hit effect.
                shot.vfx = nullptr;
                break;
        }
        return true;
    }
    // The seam for the warlock's units: with no brain above the emitter, the unit above it
    // shoots bats (PlayWarlockBatHitVfx, the unit's damagePower). Until then nobody is behind
    // such a shot.
    return false;
}

void EnemyProjectile::OnParticleHit(const ParticleHit& hit) {
    numCollisionEvents = static_cast<int32_t>(hit.events.size());
    if (hit.events.empty()) return;
    Shot shot;
    if (!ShooterOf(shot)) return;

    // Only the first contact counts: a hit that reports three events still raises one effect and
    // deals damage once.
    const ParticleCollisionEvent& first = hit.events.front();
    const Vec3 p = first.intersection;
    // Moves the effect off the surface along its normal; an Offset of 0.5 on flat ground puts it
    // 0.5 above. It comes before the target checks, so hitting something that takes no damage
    // shows it too.
    if (shot.vfx) shot.vfx->Raise(p + first.normal * Offset);

    Node* target = hit.colliderNode;
    if (!target) return;
    if (auto* shield = target->GetComponent<IHitAbsorbingShield>()) {
        shield->TakeDamageOnShield();
        ++hitsLanded;
        return;
    }
    if (HeroView* player = HeroView::Existing(); player && player->IsHeroBody(*target)) {
        // The second argument points from the hero to the impact: a hero at x = 2 hit at x = 3
        // gets +1 along x.
        player->TakeDamage(shot.damage, p - player->GetPlayerPosition(0.0f));
        ++hitsLanded;
        return;
    }
    if (auto* ally = target->GetComponent<IPlayerTeamDamagable>()) {
        ally->TakeDamage(shot.damage);
        ++hitsLanded;
    }
}

}  // namespace gf
