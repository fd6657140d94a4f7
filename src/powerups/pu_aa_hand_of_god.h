// The hand of god: a giant hand strikes down beside the thickest group of enemies from a disc
// that opens in the air. Ready again once the disc has closed.
#pragma once

#include "powerups/pu_base.h"

namespace gf {

class PU_AA_HandOfGod final : public PU_Base {
    GF_TYPE(PU_AA_HandOfGod)

public:
    static void Describe(TypeBuilder<PU_AA_HandOfGod>& t);

    /// Reach of the strike, world units.
    float radius = 4.0f;
    /// Damage of the strike.
    float damage = 40.0f;

    bool isReady() const override { return isReady_; }
    void setIsReady(bool ready) override { isReady_ = ready; }

    void UpgradeTenPercent() override;
    void GetCurrentUpgrade() override {}
    void ResetPowerUp() override { isReady_ = true; }

private:
    bool isReady_ = false;
};

}  // namespace gf
