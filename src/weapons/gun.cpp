/*
 * Fires a gun's bullet effect at the enemy its arm is following and recolours that effect on
 * demand. OnCreated gathers the effects and their starting colours, and the colour methods work
 * from that list. Events from the game and the hero's brain write one shared flag, which Shoot
 * checks together with the arm's target before it does anything visible.
 */
#include "weapons/gun.h"

#include <glm/gtc/quaternion.hpp>

#include "enemies/mini_enemy_dodge_detection.h"
#include "framework/effect_cues.h"
#include "framework/game_events.h"
#include "platform/particles/particle_system.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/player_brain.h"
#include "weapons/bullet_collision.h"
#include "weapons/gun_recoil.h"
#include "weapons/ik_gun_holder.h"

namespace gf {

void Gun::Describe(TypeBuilder<Gun>& t) {
    t.State("disabledShoot", &Gun::disabledShoot)
        .State("shotsFired", &Gun::shotsFired)
        .Op("Shoot", &Gun::Shoot)
        .Op("ChangeToRedBullets", &Gun::ChangeToRedBullets)
        .Op("ChangeToNormalColorBullets", &Gun::ChangeToNormalColorBullets);
}
GF_REGISTER(Gun)

void Gun::OnCreated() {
    ParticleSystem* bullets = node()->GetComponentInChildren<ParticleSystem>(true);
    bulletParticles = bullets;
    if (!bullets) return;
    std::vector<ParticleSystem*> all;
    bullets->node()->GetComponentsInChildren(all, true);
    // The colours are copied before anything turns the bullets red. ChangeToRedBullets overwrites
    // the effects' own values, so this list is what restores them.
    for (ParticleSystem* p : all)
        effects_.push_back({p, p->main.startColor, p->trails.colorOverLifetime});
    bulletCollision = bullets->node()->GetComponent<BulletCollision>();
}

void Gun::OnFirstEnabled() {
    // Both pairs of events write the same flag, so the latest event wins: player lost, then
    // functions enabled, leaves it false without a revive.
    auto block = [this] { disabledShoot = true; };
    auto allow = [this] { disabledShoot = false; };
    if (GameEvents* events = GameEvents::Existing()) {
        events->OnPlayerLost.AddListener(this, block);
        events->OnPlayerRevived.AddListener(this, allow);
    }
    if (PlayerBrain* brain = PlayerBrain::Existing()) {
        brain->onAutoFunctionsDisabled.AddListener(this, block);
        brain->onAutoFunctionsEnabled.AddListener(this, allow);
    }
}

void Gun::Shoot(float interval) {
    IkGunHolder* arm = holder.get();
    Node* target = arm ? arm->nearestEnemy.get() : nullptr;
    if (disabledShoot || !target) return;
    // A stun or cast ending after death re-allows the guns; a dead hero still never fires.
    if (PlayerBrain* brain = PlayerBrain::Existing(); brain && brain->isDead) return;
    ParticleSystem* bullets = bulletParticles.get();
    // This exit comes before the dodge command, recoil and sound, so a gun with no effect triggers
    // none of them and counts no shot.
    if (!bullets) return;
    if (auto* dodge = target->GetComponent<MiniEnemyDodgeDetection>()) dodge->SendDodgeCommand();
    if (GunRecoil* recoil = gunRecoil.get()) recoil->Recoil(interval);
    cues::PlayerShootSound().Raise();
    Node* emitter = bullets->node();
    Vec3 toTarget = target->position() - emitter->position();
    const float len = glm::length(toTarget);
    toTarget = len < 0.00001f ? Vec3(0.0f) : toTarget / len;
    // The direction has length one before the lift is added, so the lift is the same share at
    // every distance: a level target along z gives (0, 0.065, 1), about 3.7 degrees up.
    const Vec3 forward = toTarget + kUpwardAim * Vec3(0, 1, 0);
    if (glm::length(forward) > 1e-5f)
        emitter->SetRotation(glm::quatLookAtLH(glm::normalize(forward), Vec3(0, 1, 0)));
    bullets->Play();
    ++shotsFired;
}

void Gun::ChangeToRedBullets() {
    const Color red(1, 0, 0, 1);
    for (EffectColors& e : effects_)
        if (ParticleSystem* p = e.effect.get()) {
            p->main.startColor = red;
            p->trails.colorOverLifetime = Gradient::TwoColor(red, red);
        }
}

void Gun::ChangeToNormalColorBullets() {
    for (EffectColors& e : effects_)
        if (ParticleSystem* p = e.effect.get()) {
            p->main.startColor = e.defaultStart;
            p->trails.colorOverLifetime = e.defaultTrail;
        }
}

}  // namespace gf
