// One dot's way: shown in front of the enemy, scattered back or left and up, then flown into
// the point under the bar, following it as the camera moves.
#include <gtest/gtest.h>

#include <set>

#include "xp_fixture.h"

namespace gf {
namespace {

using test::XpFixture;

TEST(XpDot, EveryDotScattersBackOrLeftAndUpFromTheEnemy) {
    XpFixture w;
    const Vec3 at(4.0f, 1.5f, 12.0f);
    const Vec3 shown = at + glm::normalize(w.camera->node()->position() - at);
    for (int i = 0; i < 15; ++i) w.xp->PlayXpGainedDots(at, 3, 10.0f);
    ASSERT_EQ(w.Flying(), 45);
    std::set<float> xs, zs;
    for (const XpDotObject* d : w.dots) {
        EXPECT_NEAR(glm::distance(d->node()->position(), shown), 0.0f, 1e-4f);
        EXPECT_TRUE(d->node()->activeSelf());
        const Vec3 off = d->blastDestination - at;
        xs.insert(off.x);
        zs.insert(off.z);
        EXPECT_GE(off.y, 6.0f * 0.2f - 1e-4f);
        EXPECT_LE(off.y, 6.0f * 0.6f + 1e-4f);
        EXPECT_GE(d->blastDuration, 1.2f);
        EXPECT_LE(d->blastDuration, 1.4f);
    }
    // Both offsets come up, and only they: never +6.
    EXPECT_EQ(xs, (std::set<float>{-6.0f, 0.0f}));
    EXPECT_EQ(zs, (std::set<float>{-6.0f, 0.0f}));
}

TEST(XpDot, AScatteredDotFliesIntoTheBarPointAsTheCameraMoves) {
    XpFixture w({.dots = 1});
    XpDotObject* dot = w.dots[0];
    w.xp->PlayXpGainedDots(Vec3(0.0f, 1.5f, 10.0f), 1, 12.0f);
    w.f.Simulate(dot->blastDuration - 0.05f);
    EXPECT_FALSE(dot->isFlyingToBar());
    w.f.Simulate(0.1f);
    ASSERT_TRUE(dot->isFlyingToBar());
    EXPECT_NEAR(glm::distance(dot->transitionStartPos, dot->blastDestination), 0.0f, 1e-3f);
    // The camera follows the hero mid-flight: the dot heads for where the bar point is now.
    w.camera->node()->SetPosition(w.camera->node()->position() + Vec3(3.0f, 0.0f, 2.0f));
    Vec3 last = dot->node()->position();
    while (dot->isFlyingToBar()) {
        last = dot->node()->position();
        w.f.Frames(1);
    }
    Vec3 point;
    ASSERT_TRUE(w.xp->UpScreenXpPosition(point));
    const float flight = glm::distance(dot->transitionStartPos, point);
    EXPECT_LT(glm::distance(last, point), 0.05f * flight) << "landed under the bar";
    const Vec3 onScreen = w.camera->WorldToScreenPoint(point);
    const Vec2 screen = w.f.engine().screenSize();
    const float scale = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
    EXPECT_NEAR(onScreen.x, screen.x * 0.5f, 0.5f);
    EXPECT_NEAR(onScreen.y, screen.y - (64.0f + 30.0f) * scale, 0.5f) << "the bar's middle";
    EXPECT_NEAR(glm::distance(point, w.camera->node()->position()), 10.0f, 1e-3f);
    EXPECT_FALSE(dot->node()->activeSelf());
    EXPECT_FLOAT_EQ(w.xp->totalXpGained, 12.0f);
}

}  // namespace
}  // namespace gf
