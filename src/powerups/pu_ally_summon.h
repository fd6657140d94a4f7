// What the two ally power-ups share: the strength the summoned ally takes at each summon, which
// an upgrade step raises by 1.2. The wolf bites with `allyDamage`, the ghost's shot carries it;
// both start a summon with `allyHealth`, so a second pick of an owned ally makes every later
// summon of it tougher and harder-hitting, as a second pick does for every other power-up.
#pragma once

#include "powerups/pu_base.h"

namespace gf {

class PU_AllySummon : public PU_Base {
    GF_TYPE(PU_AllySummon)

public:
    static void Describe(TypeBuilder<PU_AllySummon>& t);

    /// The ally's health at a summon.
    float allyHealth = 100.0f;
    /// Damage of one of the ally's blows or shots.
    float allyDamage = 10.0f;

    bool isReady() const override { return isReady_; }
    void setIsReady(bool ready) override { isReady_ = ready; }

    void UpgradeTenPercent() override;
    void GetCurrentUpgrade() override {}
    void ResetPowerUp() override { isReady_ = true; }

protected:
    PU_AllySummon() = default;

private:
    bool isReady_ = false;
};

/// The wolf ally: runs to the enemies near the hero and bites them.
class PU_AA_Wolf final : public PU_AllySummon {
    GF_TYPE(PU_AA_Wolf)

public:
    static void Describe(TypeBuilder<PU_AA_Wolf>& t);
};

/// The ghost ally: floats behind the hero and shoots at a random enemy near him.
class PU_AA_Ghost final : public PU_AllySummon {
    GF_TYPE(PU_AA_Ghost)

public:
    static void Describe(TypeBuilder<PU_AA_Ghost>& t);
};

}  // namespace gf
