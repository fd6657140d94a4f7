#include "vfx/vfx_animated_collider.h"

#include <algorithm>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_damage_collider.h"
#include "framework/i_enemy_team_damagable.h"
#include "platform/physics/collider_kinds.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "player/player_brain.h"
#include "vfx/global_vfx_manager.h"

namespace gf {

void VfxAnimatedCollider::Describe(TypeBuilder<VfxAnimatedCollider>& t) {
    t.Field("Size", &VfxAnimatedCollider::Size)
        .Field("LifeTime", &VfxAnimatedCollider::LifeTime, {0, 3600})
        .Field("Damage", &VfxAnimatedCollider::Damage, {0, 1e6})
        .Field("PushEnemy", &VfxAnimatedCollider::PushEnemy)
        .State("sphereCollider", &VfxAnimatedCollider::sphereCollider)
        .State("growing", &VfxAnimatedCollider::growing)
        .Op("Activate", &VfxAnimatedCollider::Activate);
}
GF_REGISTER(VfxAnimatedCollider)

void VfxAnimatedCollider::OnCreated() {
    SphereCollider* sphere = node()->GetComponent<SphereCollider>();
    sphereCollider = sphere;
    if (sphere) sphere->SetEnabled(false);
}

void VfxAnimatedCollider::OnDisabled() {
    // A node switched off ends its routines; the sphere must not come back on with it.
    if (node()->activeInHierarchy()) return;
    growth_ = {};
    if (SphereCollider* sphere = sphereCollider.get()) sphere->SetEnabled(false);
}

void VfxAnimatedCollider::Activate(float size, float lifeTime, float damage, bool pushEnemy) {
    Size = size;
    LifeTime = lifeTime;
    Damage = damage;
    PushEnemy = pushEnemy;
    SphereCollider* sphere = sphereCollider.get();
    if (!sphere) return;
    // The earlier growth would switch the sphere off when its own time is up.
    if (growth_) StopRoutine(growth_);
    sphere->radius = 0.0f;
    sphere->SetEnabled(true);
    growth_ = StartRoutine(Grow());
}

Routine VfxAnimatedCollider::Grow() {
    float t = 0.0f;
    while (t <= 1.0f) {
        // A zero life time is full size at once instead of a division by zero.
        const float grown = LifeTime > 0.0f ? std::clamp(t, 0.0f, 1.0f) : 1.0f;
        if (SphereCollider* sphere = sphereCollider.get()) sphere->radius = grown * Size;
        t = LifeTime > 0.0f ? t + time().deltaTime / LifeTime : 2.0f;
        co_await NextFrame{};
    }
    if (SphereCollider* sphere = sphereCollider.get()) sphere->SetEnabled(false);
    growth_ = {};
}

void VfxAnimatedCollider::OnTriggerEntered(Collider& other) {
    auto* marker = other.node()->GetComponent<EnemyDamageCollider>();
    if (!marker) return;
    EnemyBrainBase* brain = marker->enemyBrain.get();
    if (PushEnemy && brain) {
        const PlayerBrain* hero = PlayerBrain::Existing();
        // Away from the hero, whatever the impact's centre; from the centre without a hero.
        const Vec3 from = hero ? hero->GetPlayerPosition() : node()->position();
        brain->GetPushedAway(NormalizedOrZero(brain->node()->position() - from), Damage);
    } else if (IEnemyTeamDamagable* damagable = marker->GetDamagable()) {
        // A target with no brain (a practice dummy) cannot be pushed; it takes the damage.
        damagable->TakeDamage(Damage);
    }
    if (GlobalVfxManager* vfx = GlobalVfxManager::Existing())
        vfx->PlayPowerUpHitVfx(other.node()->position());
}

}  // namespace gf
