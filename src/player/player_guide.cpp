#include "player/player_guide.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void PlayerGuide::Describe(TypeBuilder<PlayerGuide>& t) {
    t.State("guideTarget", &PlayerGuide::guideTarget);
}
GF_REGISTER(PlayerGuide)

}  // namespace gf
