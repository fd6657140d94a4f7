// The base of every power-up component: whether it may be cast now, whether it may be cast
// anyway, and the operations the caster, the upgrade choice and the strip ask of any power-up.
//
// Each power-up keeps its own readiness flag (the caster clears it, the power-up's own recharge
// sets it again) and its own upgradeable values, which one upgrade step multiplies by 1.2
// (counts rounded up, computed in single precision so the rounding matches the content's
// figures: ten charges become 11, not 12).
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class PU_Base : public Component {
    GF_TYPE(PU_Base)

public:
    static void Describe(TypeBuilder<PU_Base>& t);

    /// The factor of one upgrade step.
    static constexpr float kUpgradeStep = 1.2f;

    /// True: the power-up may be cast. Each power-up stores its own flag.
    virtual bool isReady() const = 0;
    virtual void setIsReady(bool ready) = 0;

    /// May be cast even while not ready (the black hole, the damage-return shield).
    bool CanRecharge = false;

    /// The damage a strike around the hero deals at once; 0 for power-ups that deal none.
    virtual float GetDirectDamage() const { return 0.0f; }
    /// Places and prepares one use at `position`.
    virtual void Init(Vec3 /*position*/) {}
    /// Starts the visible effect of one use, toward `direction`.
    virtual void Appear(Vec3 /*direction*/) {}
    /// One upgrade step: the power-up's values × 1.2 (its own rounding rules for counts).
    virtual void UpgradeTenPercent() = 0;
    /// Pushes the current values into the parts that use them.
    virtual void GetCurrentUpgrade() = 0;
    /// Ends the current use and makes the power-up ready again.
    virtual void ResetPowerUp() = 0;
    /// The scale of a strike's hit effect.
    virtual Vec3 GetHitScale() const { return Vec3(1.0f); }

    /// Ready from creation; then the power-up's own creation step.
    void OnCreated() final;

    /// `value` × `factor` rounded up, in single precision.
    static int ScaledCount(int value, float factor);

protected:
    virtual void OnPowerUpCreated() {}
};

}  // namespace gf
