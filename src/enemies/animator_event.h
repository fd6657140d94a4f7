// On the animated child ("Model") of a flying enemy, beside its Animator: receives the bite
// clip's events. At the shot it turns the fire point toward the hero's chest and emits the
// shots: one particle from `fireBulletPS` for a single shot, one from each of `tripeBulletsPS`
// for the triple volley, nothing in any other state (a shot event that arrives after the enemy
// was pushed, killed or held fires nothing). At the clip's end it sends the brain back to the
// chase.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class FlyingEnemyAnimator;
class FlyingEnemyBrain;
class ParticleSystem;

class AnimatorEvent final : public Component {
    GF_TYPE(AnimatorEvent)

public:
    static void Describe(TypeBuilder<AnimatorEvent>& t);

    /// Found on this node or its parents when created.
    Handle<FlyingEnemyAnimator> flyingEnemyAnimator;
    Handle<FlyingEnemyBrain> flyingEnemyBrain;
    /// Emitter of the single shot (with an EnemyProjectile).
    Handle<ParticleSystem> fireBulletPS;
    /// One emitter per shot of the triple volley, hung under the fire point.
    std::vector<Handle<ParticleSystem>> tripeBulletsPS;
    /// The parent node of `fireBulletPS`, taken when created: turned toward the hero at each shot.
    Handle<Node> firePoint;

    void RangeHitToTheEnemy();
    void BackToDefaultBehaviour();

    void OnCreated() override;

    /// The shots aim this far above the hero's feet.
    static constexpr float kAimHeight = 1.0f;
};

}  // namespace gf
