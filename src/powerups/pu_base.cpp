#include "powerups/pu_base.h"

#include <cmath>

#include "platform/reflect/type_builder.h"

namespace gf {

void PU_Base::Describe(TypeBuilder<PU_Base>& t) {
    t.State("CanRecharge", &PU_Base::CanRecharge)
        .Op("UpgradeTenPercent", &PU_Base::UpgradeTenPercent)
        .Op("ResetPowerUp", &PU_Base::ResetPowerUp);
}
GF_REGISTER(PU_Base)

void PU_Base::OnCreated() {
    setIsReady(true);
    OnPowerUpCreated();
}

int PU_Base::ScaledCount(int value, float factor) {
    // Kept in a float on purpose: in double, 10 × 1.1f is a hair above 11 and would round to 12.
    const float scaled = static_cast<float>(value) * factor;
    return static_cast<int>(std::ceil(scaled));
}

}  // namespace gf
