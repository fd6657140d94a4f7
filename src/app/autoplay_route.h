// The bot's way across the level: a path on the walkable mesh from the hero to where it is going
// (the gate the guide points at, the portal), planned again when the goal moves or the hero strays,
// followed corner by corner.
#pragma once

#include <optional>
#include <vector>

#include "platform/math/math.h"

namespace gf {
class NavigationWorld;
}

namespace gf::autoplay {

class Route {
public:
    /// Unit ground direction (x, z) toward the next corner of the way from `hero` to `goal`;
    /// empty once the hero is within `arrive` metres of the goal. `now` is game seconds. Without
    /// a walkable way (no mesh, a goal far off it) it heads straight for the goal.
    std::optional<Vec2> Toward(const NavigationWorld& nav, Vec3 hero, Vec3 goal, float now,
                               float arrive = 0.6f);
    /// Forgets the plan: the next call plans afresh.
    void Clear() { corners_.clear(); }

    /// Metres a goal may move before the way is planned again; seconds a plan is kept at most.
    static constexpr float kReplanMove = 1.0f;
    static constexpr float kReplanSeconds = 2.0f;
    /// A corner counts as reached this near (metres, on the ground).
    static constexpr float kCornerReach = 0.35f;
    /// Off the planned leg by this much, the hero (pushed about in a fight) plans again.
    static constexpr float kStray = 2.5f;

private:
    std::vector<Vec3> corners_;
    size_t next_ = 0;
    Vec3 goal_{0.0f};
    float plannedAt_ = -1e9f;
};

}  // namespace gf::autoplay
