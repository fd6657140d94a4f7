// Plays a replay back: the devices are muted, and at each input phase the recorded frame's
// pushes are fed into the input facility and its screen size set; the loop that runs the frames
// gives each the recorded time step in place of the clock's.
#pragma once

#include <cstddef>

#include "app/replay_format.h"
#include "platform/input/input_system.h"

namespace gf {

class ReplayPlayer final : public InputFrameHook {
public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}

    /// Takes over (or gives back) the input facility; the player must outlive the attachment.
    void Attach(InputSystem& input);
    void Detach(InputSystem& input);

    bool done() const { return next_ >= replay_.frames.size(); }
    /// The time step of the frame to run next; only while not done.
    float nextFrameTime() const { return replay_.frames[next_].dt; }
    size_t framesPlayed() const { return next_; }

    void FrameStarts(Engine& engine, InputSystem& input) override;

private:
    const Replay& replay_;
    size_t next_ = 0;
};

}  // namespace gf
