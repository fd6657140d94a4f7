// The monkey: random joystick drags, taps and key presses pushed into the input facility, as a
// player's fingers and keyboard would, with the game's invariants checked after every frame.
// A seed fixes the whole run (with --fixed-dt), so a failure it prints can be replayed.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/random/random.h"
#include "platform/scene/object.h"

namespace gf {

class Engine;
enum class Key : uint8_t;

/// What must hold after every frame, whatever the player does.
class MonkeyWatch {
public:
    /// Empty when every invariant holds now, else what broke.
    std::string Check(Engine& engine);

    /// What the run went through, for its summary line: enemies slain and rounds ended (over
    /// every level it played), and metres the hero walked.
    int64_t slain() const { return slainBefore_ + slainNow_; }
    uint64_t roundsEnded() const { return endedBefore_ + endedNow_; }
    float walked() const { return walked_; }

private:
    /// Enemies seen in play under the current level's bookkeeping (node ids).
    std::set<std::pair<uint32_t, uint32_t>> seen_;
    ObjectId manager_, events_;
    int64_t slainBefore_ = 0, slainNow_ = 0;
    uint64_t endedBefore_ = 0, endedNow_ = 0;
    float walked_ = 0.0f;
    std::optional<Vec3> heroAt_;
};

/// One random player: a gesture at a time (a drag, a tap, a key held, a pause) on the input
/// facility, the same path the window's devices and the test driver's steps use.
class Monkey {
public:
    explicit Monkey(uint64_t seed) : random_(seed) {}

    /// Pushes this frame's input; call before the frame.
    void Act(Engine& engine);

private:
    enum class Gesture : uint8_t { Idle, Drag, Tap, Key };
    void Begin(Engine& engine);
    Vec2 RandomPoint(Vec2 screen);

    Random random_;
    Gesture gesture_ = Gesture::Idle;
    int framesLeft_ = 0;
    Vec2 pointer_{0.0f};
    Vec2 velocity_{0.0f};
    Key key_{};
};

/// Runs `frames` frames of the engine's fixed frame time under a monkey of `seed`, checking
/// after each. Returns 0, or 1 after the first failure, printed with the seed and the frame on
/// standard error.
int RunMonkey(Engine& engine, uint64_t seed, int frames);

}  // namespace gf
