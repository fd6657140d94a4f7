// The gunpowder rocket: rises from the hero's cast point and bursts into a salvo of small
// charges that dive at the enemies near him. Ready again 4 seconds after each cast.
#pragma once

#include "powerups/pu_base.h"

namespace gf {

class PU_AA_GunPowder final : public PU_Base {
    GF_TYPE(PU_AA_GunPowder)

public:
    static void Describe(TypeBuilder<PU_AA_GunPowder>& t);

    /// The growth of the charge count per upgrade step (the other values grow by 1.2).
    static constexpr float kCountStep = 1.1f;

    /// Charges released per burst.
    int smallProjectileCount = 10;
    /// Radius of the scatter of impact points around each charge's target, world units.
    float hitRadius = 2.0f;
    /// Damage of one charge.
    float eachProjectileDamage = 10.0f;

    bool isReady() const override { return isReady_; }
    void setIsReady(bool ready) override { isReady_ = ready; }

    void UpgradeTenPercent() override;
    void GetCurrentUpgrade() override {}
    void ResetPowerUp() override { isReady_ = true; }

private:
    bool isReady_ = false;
};

}  // namespace gf
