// The damage wisps: a ring of `count` wisps circles the hero for `duration` seconds, each
// hurting the enemies it touches. Ready again when the ring bursts at the end of its time.
#pragma once

#include "powerups/pu_base.h"

namespace gf {

class PU_AA_DamageWisp final : public PU_Base {
    GF_TYPE(PU_AA_DamageWisp)

public:
    static void Describe(TypeBuilder<PU_AA_DamageWisp>& t);

    /// The growth of the ring's life per upgrade step (damage and size grow by 1.2).
    static constexpr float kDurationStep = 1.1f;

    /// Damage per touch.
    float damage = 10.0f;
    /// The wisps' uniform scale.
    float size = 1.0f;
    /// Seconds the ring lasts.
    float duration = 5.0f;
    /// Wisps per cast; each upgrade step adds one.
    int count = 3;

    bool isReady() const override { return isReady_; }
    void setIsReady(bool ready) override { isReady_ = ready; }

    void UpgradeTenPercent() override;
    void GetCurrentUpgrade() override {}
    void ResetPowerUp() override { isReady_ = true; }

private:
    bool isReady_ = false;
};

}  // namespace gf
