// The black hole: opens on the ground before the hero, swallows the enemies its trigger reaches
// and shrinks away after `duration`. It never needs to recharge: it can be cast whenever its
// slot comes up, up to its five holes at once.
#pragma once

#include "powerups/pu_base.h"

namespace gf {

class PU_AA_Blackhole final : public PU_Base {
    GF_TYPE(PU_AA_Blackhole)

public:
    static void Describe(TypeBuilder<PU_AA_Blackhole>& t);

    /// A hole's full scale factor.
    float radius = 3.0f;
    /// Seconds from a hole's placement until it starts to shrink; also its sound's length.
    float duration = 4.0f;

    bool isReady() const override { return isReady_; }
    void setIsReady(bool ready) override { isReady_ = ready; }

    void UpgradeTenPercent() override;
    void GetCurrentUpgrade() override {}
    /// Nothing to end: each hole shrinks on its own timer.
    void ResetPowerUp() override {}

protected:
    void OnPowerUpCreated() override { CanRecharge = true; }

private:
    bool isReady_ = false;
};

}  // namespace gf
