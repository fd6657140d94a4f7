// The damage-return power-up: raises the bubble shield round the hero, which absorbs enemy hits
// and bursts after `hitsToExplode` of them, hurting the enemies its swelling surface touches.
// It can be cast whether or not it is ready: a cast while the shield is up restores it.
#pragma once

#include "powerups/pu_base.h"

namespace gf {

class PU_AA_DamageReturn final : public PU_Base {
    GF_TYPE(PU_AA_DamageReturn)

public:
    static void Describe(TypeBuilder<PU_AA_DamageReturn>& t);

    /// The factor by which the shield swells when it bursts.
    float explosionRadius = 3.0f;
    /// Damage of the burst to each enemy touched.
    float damage = 30.0f;
    /// Hits a new shield absorbs before it bursts.
    int hitsToExplode = 3;
    /// A shield is up.
    bool isActive = false;

    bool isReady() const override { return isReady_; }
    void setIsReady(bool ready) override { isReady_ = ready; }

    void UpgradeTenPercent() override;
    void GetCurrentUpgrade() override {}
    void ResetPowerUp() override;

protected:
    void OnPowerUpCreated() override { CanRecharge = true; }

private:
    bool isReady_ = false;
};

}  // namespace gf
