// The bot's one finger on the screen: it holds the joystick (down where the idle joystick rests,
// dragged toward the heading) or taps a button (down and up on its centre), never both at once,
// one pointer event a frame, as a player's thumb does. Everything goes into the input facility,
// the path the window's touches take.
#pragma once

#include <deque>
#include <optional>

#include "platform/math/math.h"

namespace gf {
class InputState;
}

namespace gf::autoplay {

class Thumb {
public:
    /// Holds the joystick toward `heading` (a unit ground direction, x and z; empty: back to the
    /// joystick's centre, still held). Puts the thumb down first if it is up. `reach` is the
    /// drag in pixels for a full push. Ignored while a tap is under way.
    void Steer(InputState& input, Vec2 rest, float reach, std::optional<Vec2> heading);
    /// Begins a tap at `pixel`: the joystick thumb, if down, first goes back to the centre and
    /// lifts (so the lift is no dash); then down, and up a frame later. False when busy.
    bool Tap(Vec2 pixel);
    /// Lets go of the joystick (centred first) if it is held.
    void Lift();
    /// Pushes the held joystick fully toward `heading` and lets go there: the lift at full
    /// deflection is the hero's dash. False when the thumb is not on the joystick, or busy.
    bool Dash(Vec2 heading, float reach);
    /// Pushes this frame's part of a tap or a lift; call once a frame, before the frame.
    void Advance(InputState& input);
    /// A tap or a lift is still going on.
    bool busy() const { return !pending_.empty(); }
    bool steering() const { return down_ && !busy(); }

private:
    enum class Phase { Down, Move, Up };
    struct Event {
        Phase phase;
        Vec2 at;
    };
    std::deque<Event> pending_;
    bool down_ = false;  // the thumb is on the joystick
    Vec2 rest_{0.0f};
};

}  // namespace gf::autoplay
