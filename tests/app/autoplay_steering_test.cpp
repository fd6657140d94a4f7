// The bot's kiting: which way it pushes the joystick for where the enemies stand. The cases are
// the situations a fight goes through; each names the heading a good player would take.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_steering.h"

namespace gf::autoplay {
namespace {

constexpr float kPi = 3.14159265f;

Vec2 At(float degrees, float metres) {
    const float a = degrees * kPi / 180.0f;
    return Vec2(std::cos(a), std::sin(a)) * metres;
}

/// The angle of `v` in degrees, 0 to 360.
float Degrees(Vec2 v) {
    const float d = std::atan2(v.y, v.x) * 180.0f / kPi;
    return d < 0.0f ? d + 360.0f : d;
}

float AngleBetween(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

SteeringInput In(std::vector<Threat> threats, std::optional<Vec2> toward = std::nullopt,
                 std::optional<Arena> arena = std::nullopt, Vec2 hero = Vec2(0.0f),
                 Vec2 previous = Vec2(0.0f)) {
    SteeringInput in;
    in.hero = hero;
    in.threats = std::move(threats);
    in.toward = toward;
    in.arena = arena;
    in.previous = previous;
    return in;
}

TEST(AutoplaySteeringTest, HeadingsForTheSituationsOfAFight) {
    struct Case {
        std::string name;
        SteeringInput in;
        float expected;  // degrees
        float within;    // degrees either way
    };
    std::vector<Case> cases = {
        {"an enemy ahead: away from it", In({{At(90.0f, 3.0f), 1.0f}}), 270.0f, 60.0f},
        {"a tank close on the right: away to the left", In({{At(0.0f, 2.5f), 2.5f}}), 180.0f,
         60.0f},
        {"surrounded: out through the widest gap",
         In({{At(0.0f, 3.0f), 1.0f}, {At(120.0f, 3.0f), 1.0f}, {At(200.0f, 3.0f), 1.0f}}), 280.0f,
         35.0f},
        {"the way ahead clear: along it", In({{At(200.0f, 30.0f), 1.0f}}, At(45.0f, 1.0f)), 45.0f,
         10.0f},
        {"an enemy close on the way: not into it", In({{At(90.0f, 2.0f), 1.0f}}, At(90.0f, 1.0f)),
         270.0f, 100.0f},
        // At the arena's east edge with an enemy to the west, the wall leaves north or south.
        {"at the arena's wall with an enemy inside: along the wall",
         In({{Vec2(6.5f, 0.0f), 1.0f}}, std::nullopt, Arena{Vec2(0.0f), 10.0f}, Vec2(9.0f, 0.0f),
            Vec2(0.0f, 1.0f)),
         90.0f, 50.0f},
    };
    // In a corridor running north with an enemy coming down it: back the way the hero came,
    // not into the walls.
    SteeringInput corridor = In({{At(90.0f, 3.0f), 1.0f}}, At(90.0f, 1.0f));
    corridor.walkable = [](Vec2 p) { return std::abs(p.x) < 1.5f; };
    cases.push_back({"in a corridor with an enemy ahead: back down it", corridor, 270.0f, 30.0f});
    for (const Case& c : cases) {
        const Vec2 heading = ChooseHeading(c.in);
        EXPECT_NEAR(glm::length(heading), 1.0f, 1e-4f) << c.name;
        EXPECT_LE(AngleBetween(Degrees(heading), c.expected), c.within)
            << c.name << ": heading " << Degrees(heading) << " degrees";
    }
}

// Whatever stands round the hero, the bot keeps moving: a heading of full length, never into
// the nearest enemy.
TEST(AutoplaySteeringTest, NeverStandsStillNorRunsIntoTheNearest) {
    for (int ring = 3; ring <= 8; ++ring) {
        std::vector<Threat> threats;
        threats.reserve(static_cast<size_t>(ring));
        for (int i = 0; i < ring; ++i)
            threats.push_back({At(360.0f * static_cast<float>(i) / ring + 7.0f, 2.0f), 1.0f});
        const SteeringInput in = In(threats, std::nullopt, Arena{Vec2(0.0f), 10.0f});
        const Vec2 heading = ChooseHeading(in);
        EXPECT_NEAR(glm::length(heading), 1.0f, 1e-4f) << ring << " round the hero";
        for (const Threat& t : in.threats)
            EXPECT_GT(AngleBetween(Degrees(heading), Degrees(t.at)), 360.0f / ring / 4.0f)
                << ring << " round the hero: heading straight at one";
    }
}

}  // namespace
}  // namespace gf::autoplay
