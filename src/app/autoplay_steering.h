// The bot's feet in a fight: which way to push the joystick, given where the hero stands, where
// the enemies are, the circle the hero is shut in and the way it wants to go. A pure choice over a
// ring of headings, so the kiting can be read and tested apart from the game.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/math/math.h"

namespace gf::autoplay {

/// An enemy as the bot weighs it: ground position (x, z) and how much room it wants from it
/// (1 a small one; more for the tank and the grabber, whose hits stun or throw).
struct Threat {
    Vec2 at{0.0f};
    float weight = 1.0f;
};

/// The fight circle the hero is shut in: ground centre and radius, metres.
struct Arena {
    Vec2 centre{0.0f};
    float radius = 10.0f;
};

struct SteeringInput {
    Vec2 hero{0.0f};
    std::vector<Threat> threats;
    /// Unit direction of the way ahead (the next corner of the route), when the bot is going
    /// somewhere; a fight without one circles the arena.
    std::optional<Vec2> toward;
    std::optional<Arena> arena;
    /// The heading of the last frame (unit, or zero): the bot keeps to it unless another is
    /// clearly better, so it does not jitter between two equal ways.
    Vec2 previous{0.0f};
    /// Whether the hero can stand at a ground point (the walkable mesh), where no arena bounds
    /// him: a corridor's walls. Empty: everywhere.
    std::function<bool(Vec2)> walkable;
};

/// Metres within which an enemy bends the heading; beyond, it is only a target.
inline constexpr float kThreatReach = 7.0f;

/// The heading to push, a unit vector on the ground (x, z): away from enemies that are close,
/// through the widest gap when they stand all round, inside the arena, along `toward` when the
/// way is clear. Never zero: the bot does not stand still in a fight.
Vec2 ChooseHeading(const SteeringInput& in);

}  // namespace gf::autoplay
