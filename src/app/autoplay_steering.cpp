#include "app/autoplay_steering.h"

#include <algorithm>
#include <cmath>

namespace gf::autoplay {
namespace {

constexpr int kHeadings = 48;
/// Metres ahead at which each heading is judged: about half a second of the hero's run.
constexpr float kLookAhead[] = {1.5f, 3.0f};
/// Fraction of the arena's radius the bot keeps inside; the wall of a shut area is solid.
constexpr float kArenaMargin = 0.78f;

float Danger(Vec2 at, const std::vector<Threat>& threats) {
    float danger = 0.0f;
    for (const Threat& t : threats) {
        const float reach = kThreatReach * std::sqrt(t.weight);
        const float d = glm::distance(at, t.at);
        if (d >= reach) continue;
        const float closeness = (reach - d) / reach;
        danger += t.weight * closeness * closeness;
    }
    return danger;
}

}  // namespace

Vec2 ChooseHeading(const SteeringInput& in) {
    // The circling direction of an arena: round its centre, the way the hero already turns.
    std::optional<Vec2> around;
    if (in.arena && !in.toward) {
        const Vec2 out = in.hero - in.arena->centre;
        const float len = glm::length(out);
        if (len > 1e-3f) {
            Vec2 tangent = Vec2(-out.y, out.x) / len;
            if (glm::dot(tangent, in.previous) < 0.0f) tangent = -tangent;
            around = tangent;
        }
    }
    const float here = Danger(in.hero, in.threats);
    Vec2 best{1.0f, 0.0f};
    float bestScore = -INFINITY;
    for (int i = 0; i < kHeadings; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kHeadings;
        const Vec2 dir(std::cos(angle), std::sin(angle));
        float score = 0.0f;
        for (float ahead : kLookAhead) {
            const Vec2 at = in.hero + dir * ahead;
            score -= 4.0f * Danger(at, in.threats);
            // A wall ahead: the hero would stop against it with the enemies behind him.
            if (in.walkable && !in.walkable(at)) score -= ahead < kLookAhead[1] ? 6.0f : 3.0f;
            if (in.arena) {
                const float keep = in.arena->radius * kArenaMargin;
                const float beyond = glm::distance(at, in.arena->centre) - keep;
                if (beyond > 0.0f) score -= 2.0f * beyond;
            }
        }
        // Running at an enemy is worse than passing it, however the look-ahead points fall; the
        // cost is sharp round the line to it, so that two enemies either side of a gap do not
        // add up to more than one straight ahead.
        for (const Threat& t : in.threats) {
            const Vec2 to = t.at - in.hero;
            const float d = glm::length(to);
            if (d < 1e-3f || d > kThreatReach * std::sqrt(t.weight)) continue;
            const float at = std::max(0.0f, glm::dot(dir, to / d));
            score -= 0.5f * t.weight * at * at * at * at * (kThreatReach / std::max(d, 1.0f));
        }
        // Where nothing is near, the way ahead counts in full; near enemies it yields to them.
        const float calm = 1.0f / (1.0f + here);
        if (in.toward) score += 1.5f * calm * glm::dot(dir, *in.toward);
        if (around) score += 0.6f * glm::dot(dir, *around);
        score += 0.3f * glm::dot(dir, in.previous);
        if (score > bestScore) bestScore = score, best = dir;
    }
    return best;
}

}  // namespace gf::autoplay
