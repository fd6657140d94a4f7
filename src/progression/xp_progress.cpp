#include "progression/xp_progress.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void XpProgress::Describe(TypeBuilder<XpProgress>& t) {
    t.State("totalXpGained", &XpProgress::totalXpGained)
        .State("calculateXp", &XpProgress::calculateXp)
        .State("currentXp", &XpProgress::currentXp)
        .Op("ResetXpBar", &XpProgress::ResetXpBar)
        .Op("GetTotalXpGained", &XpProgress::GetTotalXpGained);
}
GF_REGISTER(XpProgress)

void XpProgress::PlayXpGainedDots(Vec3 /*pos*/, int32_t xpDotCount, float xpDotValue) {
    if (xpDotCount > 0) totalXpGained += static_cast<float>(xpDotCount) * xpDotValue;
}

void XpProgress::ResetXpBar() {
    currentXp = 0.0f;
}

}  // namespace gf
