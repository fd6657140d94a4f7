// A fight area's fight: entered, it closes and traps, pulls in the survivors in front of it,
// places its waves at visible points inside the circle, waits for each wave to be gone, and opens.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "level_fixture.h"

namespace gf {
namespace {

using test::LevelFixture;

// Skips null handles and counts by the node, not by life: a dead enemy that is still fading
// counts, while one under a switched-off parent does not.
int SwitchedOn(const std::vector<Handle<EnemyBrainBase>>& list) {
    int n = 0;
    for (const auto& e : list) n += e && e->node()->activeInHierarchy() ? 1 : 0;
    return n;
}

// Ends a wave without damage, so no death or fade has to play out first.
void SwitchOff(const std::vector<Handle<EnemyBrainBase>>& list) {
    for (const auto& e : list)
        if (e) e->node()->SetActive(false);
}

TEST(AreaPlacement, FromLevelSevenAWaveIsPlacedInTwoHalvesSixSecondsApart) {
    struct Case {
        int level;
        int wave;
        // placed after 1 s, after 5.5 s, after 7.5 s
        int at1, at5, at7;
    };
    // From level 7 the first half is rounded down: 5 / 2 gives 2 at once and the other 3 after six
    // seconds, and a wave of 1 gives 0 and then 1. At level 6 the whole wave is there after the
    // first second.
    const Case cases[] = {
        {7, 5, 2, 2, 5},
        {9, 1, 0, 0, 1},
        {6, 5, 5, 5, 5},
        {1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", wave of " << c.wave);
        LevelFixture level(c.level);
        Ai_CircleArea* area = level.Area(Vec3(0.0f, 0.0f, 20.0f), {Ai_Wave{.mini = c.wave}});
        level.Start();
        EXPECT_EQ(area->extraIntervalForSpawning, c.level >= 7);
        area->OnAreaEntered();
        const auto& wave = area->initializedBrains[0];
        // The steps add up: 1 s, then 5.5 s just before the second half is due, then 7.5 s well
        // after it.
        level.Simulate(1.0f);
        EXPECT_EQ(SwitchedOn(wave), c.at1);
        EXPECT_EQ(area->PlacedEnemiesCount(), c.at1);
        level.Simulate(4.5f);
        EXPECT_EQ(SwitchedOn(wave), c.at5);
        level.Simulate(2.0f);
        EXPECT_EQ(SwitchedOn(wave), c.at7);
    }
}

TEST(AreaPlacement, AnEmptyWaveFromLevelSevenStillPausesBeforeTheNext) {
    LevelFixture level(7);
    Ai_CircleArea* area = level.Area(Vec3(0.0f, 0.0f, 20.0f), {Ai_Wave{}, Ai_Wave{.mini = 1}});
    level.Start();
    area->OnAreaEntered();
    level.Simulate(5.5f);
    EXPECT_EQ(area->lastWaveIndex, 0);
    // This reaches 12.5 s. The empty wave's pause ends at about 6 s, then the single mini falls
    // into the second half of its own wave and appears about six seconds later, near 12 s.
    level.Simulate(7.0f);
    EXPECT_EQ(area->lastWaveIndex, 1);
    EXPECT_EQ(SwitchedOn(area->initializedBrains[1]), 1);
}

TEST(AreaPlacement, TheNextWaveWaitsUntilEveryEnemyOfTheCurrentOneIsSwitchedOff) {
    LevelFixture level;
    Ai_CircleArea* area =
        level.Area(Vec3(0.0f, 0.0f, 20.0f), {Ai_Wave{.mini = 2}, Ai_Wave{.mini = 1}});
    level.Start();
    area->OnAreaEntered();
    level.Simulate(2.0f);
    const auto& first = area->initializedBrains[0];
    ASSERT_EQ(SwitchedOn(first), 2);
    // One dead but still fading, the other switched off: the wave is not over.
    first[0]->TakeDamage(1e6f);
    first[1]->node()->SetActive(false);
    bool advanced = false;
    // Bounded at 600 frames, so a wave that never ends fails the test instead of hanging it.
    for (int frame = 0; frame < 60 * 10 && !advanced; ++frame) {
        level.Frames(1);
        // As long as the dead enemy's node is active the index must stay at 0, which shows that
        // the wave waits for the node and not for the death.
        if (first[0]->node()->activeInHierarchy()) {
            ASSERT_EQ(area->lastWaveIndex, 0) << "frame " << frame;
            EXPECT_FALSE(first[0]->IsAlive());
        }
        advanced = area->lastWaveIndex == 1;
    }
    EXPECT_TRUE(advanced) << "the faded-out enemy never let the next wave start";
    // The index moves on before the enemy is placed, so the new wave gets a second to appear.
    level.Simulate(1.0f);
    EXPECT_EQ(SwitchedOn(area->initializedBrains[1]), 1);
}

TEST(AreaPlacement, PlacedEnemiesLandInsideTheAreaAtGroundHeightFromTheVeryFirst) {
    // The origin is in view; the first placement must still draw inside the circle.
    for (uint64_t seed : {1u, 2u, 3u}) {
        // Placement draws random points, so three seeds try three different sets of draws.
        SCOPED_TRACE(seed);
        LevelFixture level;
        level.f.scene().random().Seed(seed);
        // The centre lies about 39 units from the origin, so an enemy left at the zero point would
        // fall far outside the radius of 5. Its height of 3 differs from the ground height of 0
        // expected below, so the two cannot be mixed up.
        const Vec3 center(25.0f, 3.0f, 30.0f);
        Ai_CircleArea* area = level.Area(center, {Ai_Wave{.mini = 3}}, 5.0f);
        level.Start();
        area->OnAreaEntered();
        level.Simulate(1.5f);
        ASSERT_EQ(SwitchedOn(area->initializedBrains[0]), 3);
        for (const auto& e : area->initializedBrains[0]) {
            const Vec3 p = e->node()->position();
            EXPECT_LE(glm::length(Vec2(p.x - center.x, p.z - center.z)), 5.0f + 0.5f);
        }
        EXPECT_EQ(area->lastPositionInCamera.y, 0.0f);
    }
}

TEST(AreaPlacement, PointsBehindTheCameraAreNotInView) {
    LevelFixture level;
    // Level with the ground, looking along +z: an area behind it is out of view.
    level.camera->node()->SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    level.camera->node()->SetRotation(EulerDegrees(Vec3(0.0f, 0.0f, 0.0f)));
    // With a radius of 8 the circle reaches from z = -38 to z = -22, wholly behind a camera that
    // stands at z = 0 and looks along +z.
    Ai_CircleArea* area = level.Area(Vec3(0.0f, 0.0f, -30.0f), {Ai_Wave{.mini = 2}}, 8.0f);
    level.Start();
    area->OnAreaEntered();
    level.Simulate(2.0f);
    EXPECT_EQ(area->PlacedEnemiesCount(), 0);
    level.camera->node()->SetRotation(EulerDegrees(Vec3(20.0f, 180.0f, 0.0f)));
    // The area is not entered a second time: the placement held back so far goes on by itself once
    // the camera has turned towards the circle.
    level.Simulate(1.0f);
    EXPECT_EQ(SwitchedOn(area->initializedBrains[0]), 2);
}

TEST(AreaFight, EntryClosesAndTrapsAClearedAreaOpensAndReleases) {
    LevelFixture level;
    Ai_CircleArea* area = level.Area(Vec3(0.0f, 0.0f, 20.0f), {Ai_Wave{.mini = 1}});
    Ai_Gate* gate = area->gates[0].get();
    level.Start();
    // The blocker must be off before the entry, or its being on afterwards would prove nothing.
    EXPECT_FALSE(gate->walkBlocker->activeSelf());
    area->OnAreaEntered();
    EXPECT_TRUE(level.hero->trappedInCircleArea);
    EXPECT_TRUE(gate->closed);
    EXPECT_TRUE(gate->walkBlocker->activeSelf());
    level.Simulate(1.0f);
    for (const auto& e : area->initializedBrains[0]) {
        EXPECT_TRUE(e->trappedWithPlayer);
        // Its own set-up ran first, so the charge's tripled radius stands.
        ASSERT_NE(e->enemyData, nullptr);
        EXPECT_FLOAT_EQ(e->detectionRadius(), 3.0f * e->enemyData->playerDetectionRadius);
    }
    SwitchOff(area->initializedBrains[0]);
    // The area notices the empty wave while frames run, not in the call that switches the enemies
    // off.
    level.Simulate(0.5f);
    EXPECT_TRUE(area->cleared);
    EXPECT_FALSE(level.hero->trappedInCircleArea);
    EXPECT_FALSE(gate->closed);
    EXPECT_FALSE(gate->walkBlocker->activeSelf());
}

TEST(AreaFight, AnAreaWithNothingToFightOpensInTheCallThatClosedIt) {
    LevelFixture level;
    Ai_CircleArea* area = level.Area(Vec3(0.0f, 0.0f, 20.0f), {});
    level.Start();
    area->OnAreaEntered();
    // No frame has run since the entry, so closing, finding no wave and opening again all happen
    // inside OnAreaEntered.
    EXPECT_TRUE(area->cleared);
    EXPECT_FALSE(level.hero->trappedInCircleArea);
    EXPECT_FALSE(area->gates[0]->closed);
}

TEST(AreaFight, SurvivorsInFrontArePulledInAndTheFirstWaveWaitsForThem) {
    LevelFixture level;
    Ai_CircleArea* area = level.Area(Vec3(0.0f, 0.0f, 20.0f), {Ai_Wave{.mini = 1}}, 5.0f);
    EnemyBrainBase* alive = level.Placed(Vec3(0.0f, 0.0f, 5.0f));
    EnemyBrainBase* asleep = level.Placed(Vec3(3.0f, 0.0f, 5.0f), nullptr, false);
    EnemyBrainBase* dead = level.Placed(Vec3(-3.0f, 0.0f, 5.0f));
    area->beforeAreaEnemies = {Handle<EnemyBrainBase>(alive), Handle<EnemyBrainBase>(asleep),
                               Handle<EnemyBrainBase>(dead)};
    level.Start();
    level.Frames(1);
    dead->TakeDamage(1e6f);
    area->OnAreaEntered();
    EXPECT_TRUE(area->enemiesRemained);
    // Of the three listed enemies only the living, switched-on one is kept; the sleeping and the
    // dead one would otherwise hold up the first wave.
    ASSERT_EQ(area->remainingEnemies.size(), 1u);
    EXPECT_TRUE(alive->trappedWithPlayer);
    level.Simulate(1.0f);
    const Vec3 p = alive->node()->position();
    // The survivor began at z = 5, which is 15 units from the centre, so being within 5.5 after a
    // second means it was really brought into the circle.
    EXPECT_LE(glm::length(Vec2(p.x, p.z - 20.0f)), 5.5f);
    // -1 means that no wave has begun yet; 0 would be the first wave.
    EXPECT_EQ(area->lastWaveIndex, -1);
    EXPECT_EQ(SwitchedOn(area->initializedBrains[0]), 0);
    // The switched-off survivor counts as gone, just like an enemy of a wave, and that frees the
    // first wave.
    alive->node()->SetActive(false);
    level.Simulate(1.0f);
    EXPECT_EQ(area->lastWaveIndex, 0);
    EXPECT_EQ(SwitchedOn(area->initializedBrains[0]), 1);
}

}  // namespace
}  // namespace gf
