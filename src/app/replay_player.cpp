#include "app/replay_player.h"

#include "platform/engine/engine.h"

namespace gf {

void ReplayPlayer::Attach(InputSystem& input) {
    input.state().SetDevicesMuted(true);
    input.SetFrameHook(this);
}

void ReplayPlayer::Detach(InputSystem& input) {
    input.state().SetDevicesMuted(false);
    input.SetFrameHook(nullptr);
}

void ReplayPlayer::FrameStarts(Engine& engine, InputSystem& input) {
    if (done()) return;
    const ReplayFrame& frame = replay_.frames[next_++];
    // A window sets its own size before every frame; the run saw the recorded one.
    engine.SetScreenSize(frame.screen);
    for (uint32_t i = 0; i < frame.eventCount; ++i)
        input.Feed(replay_.Event(replay_.events[frame.firstEvent + i]));
}

}  // namespace gf
