#include "player/dev_round_starter.h"

#include "framework/game_events.h"
#include "platform/reflect/type_builder.h"

namespace gf {

GF_REGISTER(DevRoundStarter)

void DevRoundStarter::OnFirstEnabled() {
    if (GameEvents* events = GameEvents::Existing()) events->StartRound();
}

}  // namespace gf
