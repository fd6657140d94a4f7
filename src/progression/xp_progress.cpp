#include "progression/xp_progress.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void XpProgress::Describe(TypeBuilder<XpProgress>& t) {
    t.State("totalXpGained", &XpProgress::totalXpGained)
        .Op("GetTotalXpGained", &XpProgress::GetTotalXpGained);
}
GF_REGISTER(XpProgress)

void XpProgress::PlayXpGainedDots(Vec3 /*pos*/, int32_t xpDotCount, float xpDotValue) {
    if (xpDotCount > 0) totalXpGained += static_cast<float>(xpDotCount) * xpDotValue;
}

}  // namespace gf
