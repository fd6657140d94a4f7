/*
 * Turns the bot's steering, taps and dashes into pointer events. Steering sends its event at once,
 * while taps, lifts and dashes queue theirs for Advance to send one per call; until that queue is
 * empty, new requests do nothing.
 */
#include "app/autoplay_taps.h"

#include "platform/input/input_state.h"

namespace gf::autoplay {

void Thumb::Steer(InputState& input, Vec2 rest, float reach, std::optional<Vec2> heading) {
    if (busy()) return;
    if (!down_) {
        // Kept until the next press: a different `rest` passed while the thumb is down has no
        // effect.
        rest_ = rest;
        input.PushPointerDown(rest);
        down_ = true;
        return;
    }
    // Screen y runs down, the world's z runs up the screen.
    const Vec2 push = heading ? Vec2(heading->x, -heading->y) * reach : Vec2(0.0f);
    input.PushPointerMove(rest_ + push);
}

void Thumb::Lift() {
    if (!down_ || busy()) return;
    pending_.push_back({Phase::Move, rest_});
    pending_.push_back({Phase::Up, rest_});
}

bool Thumb::Dash(Vec2 heading, float reach) {
    if (!down_ || busy()) return false;
    const Vec2 full = rest_ + Vec2(heading.x, -heading.y) * reach;
    pending_.push_back({Phase::Move, full});
    pending_.push_back({Phase::Up, full});
    return true;
}

bool Thumb::Tap(Vec2 pixel) {
    if (busy()) return false;
    // With the thumb down this queues two events first, so the tap takes four calls of Advance;
    // otherwise two.
    Lift();
    pending_.push_back({Phase::Down, pixel});
    pending_.push_back({Phase::Up, pixel});
    return true;
}

void Thumb::Advance(InputState& input) {
    if (pending_.empty()) return;
    const Event e = pending_.front();
    pending_.pop_front();
    switch (e.phase) {
        case Phase::Down:
            input.PushPointerDown(e.at);
            break;
        case Phase::Move:
            input.PushPointerMove(e.at);
            break;
        case Phase::Up:
            input.PushPointerUp(e.at);
            down_ = false;
            break;
    }
}

}  // namespace gf::autoplay
