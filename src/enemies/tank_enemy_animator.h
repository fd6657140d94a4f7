// The tanks' driver: a run bool and two attacks by trigger, the shockwave (a melee blow) and,
// for grab tanks, a grab that stuns the hero. Each time a grab tank starts moving it draws
// whether its next attack is a grab, and shows the tell `stunStartVfx` when it is; the tell
// plays on until the tank's next end-of-attack.
//
// Controller contract (content/anim/enemies/tank.json): bool "Fly" (running), triggers
// "Shockwave Attack", "Left Punch Attack" (the grab) and "Die"; the shockwave clip calls
// MeleeHitToTheEnemy then BackToDefaultBehaviour, the grab clip GrabTheEnemy then
// BackToDefaultBehaviour.
#pragma once

#include "enemies/enemy_animator_base.h"
#include "enemies/enemy_hit_buffer.h"

namespace gf {

template <class T>
class TypeBuilder;
class ParticleSystem;

class TankEnemyAnimator final : public EnemyAnimatorBase {
    GF_TYPE(TankEnemyAnimator)

public:
    static void Describe(TypeBuilder<TankEnemyAnimator>& t);

    /// Centre of the shockwave's sphere (radius: the enemy data's damageRadius).
    Handle<Node> damagePoint;
    /// Centre of the grab's sphere, and where the stun effect plays.
    Handle<Node> grabPoint;
    /// The tell shown before a grab.
    Handle<ParticleSystem> stunStartVfx;
    /// Drawn at each start of a chase (grab tanks only); cleared when a grab is fired.
    bool nextAttackIsStun = false;

    /// Clip event at the shockwave's blow.
    void MeleeHitToTheEnemy();
    /// Clip event at the grab: allies caught are hurt; the first other catch ends it (a wisp
    /// stops it, the hero is stunned unless already stunned or casting). A grab that catches
    /// nothing but allies ends the attack at once.
    void GrabTheEnemy();
    /// Clip event at the end of either attack: the tell stops (grab tanks), back to Idle.
    void BackToDefaultBehaviour() override;

    const EnemyHitBuffer& hitBuffer() const { return hits_; }

    static constexpr float kStunChance = 0.5f;

protected:
    void ChangeAnimationOnIdle() override {}
    void ChangeAnimationOnMove() override;
    void ChangeAnimationOnAttack() override;
    void ChangeAnimationOnDead() override;
    void ChangeAnimationOnBlackHole() override {}

private:
    bool IsGrabTank() const;

    EnemyHitBuffer hits_;
};

}  // namespace gf
