#include "app/autoplay_route.h"

#include <cmath>

#include "platform/navigation/navigation_world.h"

namespace gf::autoplay {
namespace {

Vec2 Ground(Vec3 p) {
    return {p.x, p.z};
}

/// Ground distance from `p` to the segment a..b.
float DistanceToLeg(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

}  // namespace

std::optional<Vec2> Route::Toward(const NavigationWorld& nav, Vec3 hero, Vec3 goal, float now,
                                  float arrive) {
    const Vec2 at = Ground(hero);
    if (glm::distance(at, Ground(goal)) <= arrive) return std::nullopt;
    const bool stale =
        corners_.empty() || glm::distance(Ground(goal), Ground(goal_)) > kReplanMove ||
        now - plannedAt_ > kReplanSeconds ||
        (next_ > 0 && next_ < corners_.size() &&
         DistanceToLeg(at, Ground(corners_[next_ - 1]), Ground(corners_[next_])) > kStray);
    if (stale) {
        goal_ = goal;
        plannedAt_ = now;
        // The goal may stand off the mesh (a gate's frame, the portal's ring): a wide search.
        if (!nav.FindPath(hero, goal, 6.0f, corners_)) corners_.clear();
        next_ = corners_.empty() ? 0 : 1;
    }
    // A corner is behind the hero once he is on it, or past it along the leg that ends there;
    // cutting it sooner would take him across what the path bends round.
    while (next_ < corners_.size()) {
        const Vec2 corner = Ground(corners_[next_]);
        const Vec2 from = next_ > 0 ? Ground(corners_[next_ - 1]) : at;
        const Vec2 leg = corner - from;
        const bool passed = glm::dot(leg, leg) > 1e-6f && glm::dot(at - corner, leg) > 0.0f;
        if (glm::distance(at, corner) > kCornerReach && !passed) break;
        ++next_;
    }
    // Past the way's last corner (or with none), straight on: the goal may lie beyond the mesh.
    const Vec2 aim = next_ < corners_.size() ? Ground(corners_[next_]) : Ground(goal);
    const Vec2 d = aim - at;
    const float len = glm::length(d);
    if (len < 1e-4f) return std::nullopt;
    return d / len;
}

}  // namespace gf::autoplay
