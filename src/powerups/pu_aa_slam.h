// The slam: the hero tumbles and strikes the ground; the effects manager's animated collider
// hurts and pushes back the enemies within `hitRadius`. The slam is ready again as soon as its
// action runs, so each pass of its slot can cast it.
#pragma once

#include "powerups/pu_base.h"

namespace gf {

class PU_AA_Slam final : public PU_Base {
    GF_TYPE(PU_AA_Slam)

public:
    static void Describe(TypeBuilder<PU_AA_Slam>& t);

    /// The slam's reach, world units; the hit effect is scaled by it.
    float hitRadius = 3.0f;
    /// Damage to each enemy hit.
    float damage = 20.0f;

    bool isReady() const override { return isReady_; }
    void setIsReady(bool ready) override { isReady_ = ready; }

    float GetDirectDamage() const override { return damage; }
    Vec3 GetHitScale() const override { return Vec3(hitRadius); }
    void UpgradeTenPercent() override;
    void GetCurrentUpgrade() override {}
    void ResetPowerUp() override { isReady_ = true; }

private:
    bool isReady_ = false;
};

}  // namespace gf
