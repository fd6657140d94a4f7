#include "player/dev_round_starter.h"

#include "framework/game_events.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void DevRoundStarter::Describe(TypeBuilder<DevRoundStarter>& t) {
    // After every other setup: the controller and the other listeners of the round's start
    // subscribe in theirs, and a start raised before them would never reach them.
    t.Setup(SetupOrder::Start);
}
GF_REGISTER(DevRoundStarter)

void DevRoundStarter::OnFirstEnabled() {
    if (GameEvents* events = GameEvents::Existing()) events->StartRound();
}

}  // namespace gf
