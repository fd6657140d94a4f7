// The whirlwind: the hero spins on the spot for 1.5 seconds while a blade sweeps round him and
// hurts every enemy it touches. The character setup wires in the worn model's whirl point and
// the blade under it when a level starts; each cast copies the current `radius` and `damage`
// into them, so an upgrade takes effect at the next spin.
#pragma once

#include "platform/scene/object.h"
#include "powerups/pu_base.h"

namespace gf {

class PU_Whirl_DamageCollider;

class PU_AA_WhirlWind final : public PU_Base {
    GF_TYPE(PU_AA_WhirlWind)

public:
    static void Describe(TypeBuilder<PU_AA_WhirlWind>& t);

    /// Seconds of one spin.
    static constexpr float Duration = 1.5f;

    /// The worn model's "WhirlTrail"; its local z is the blade's distance from the hero.
    Handle<Node> localToPlayerWhirlPoint;
    Handle<PU_Whirl_DamageCollider> whirlDamageCollider;
    /// Damage of one touch of the blade.
    float damage = 15.0f;
    /// The blade's distance from the hero, world units.
    float radius = 1.5f;

    bool isReady() const override { return isReady_; }
    void setIsReady(bool ready) override { isReady_ = ready; }

    void UpgradeTenPercent() override;
    /// The whirl point's local z = `radius` (x and y kept); the blade's damage = `damage`.
    void GetCurrentUpgrade() override;
    void ResetPowerUp() override { isReady_ = true; }

private:
    bool isReady_ = false;
};

}  // namespace gf
