#include "progression/xp_progress.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void XpProgress::Describe(TypeBuilder<XpProgress>& t) {
    t.State("totalXpGained", &XpProgress::totalXpGained)
        .Op("GetTotalXpGained", &XpProgress::GetTotalXpGained);
}
GF_REGISTER(XpProgress)

}  // namespace gf
