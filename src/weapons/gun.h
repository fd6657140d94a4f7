// One gun in one hand: fires its bullet effect at its arm's target, turns its bullets red for
// the damage booster, and is blocked from the hero's death to his revive and while automatic
// actions are suspended.
#pragma once

#include <vector>

#include "platform/curves/gradient.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class IkGunHolder;
class GunRecoil;
class ParticleSystem;
class BulletCollision;

class Gun final : public Component {
    GF_TYPE(Gun)

public:
    static void Describe(TypeBuilder<Gun>& t);

    /// The arm aim node carrying this gun; its nearestEnemy is the gun's target.
    Handle<IkGunHolder> holder;
    Handle<GunRecoil> gunRecoil;
    /// The first particle effect among the gun's descendants; its node is turned to aim.
    Handle<ParticleSystem> bulletParticles;
    Handle<BulletCollision> bulletCollision;
    bool disabledShoot = false;
    /// Shots fired, for the test driver and the overlay.
    int shotsFired = 0;

    /// Fires once; `interval` is the current fire interval (recoil timing).
    void Shoot(float interval);
    void ChangeToRedBullets();
    void ChangeToNormalColorBullets();

    void OnCreated() override;
    void OnFirstEnabled() override;

    /// The bullets rise this much per unit forward over the straight line.
    static constexpr float kUpwardAim = 0.065f;

private:
    struct EffectColors {
        Handle<ParticleSystem> effect;
        Color defaultStart;
        Gradient defaultTrail;
    };
    std::vector<EffectColors> effects_;
};

}  // namespace gf
