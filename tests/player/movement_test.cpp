/*
 * Drives the hero over a small physical level with a scripted joystick and checks speed,
 * obstacles, facing and death. The fixture builds the ground, the blocker and the systems and then
 * starts the hero; a test opens the round, sets the stick and simulates time. Position and facing
 * are read from the node of the hero's first model.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "allies/player_team_target_finder.h"
#include "framework/game_events.h"
#include "hero_fixture.h"
#include "platform/physics/collider_kinds.h"
#include "platform/widgets/joystick.h"
#include "weapons/player_target_data.h"
#include "weapons/target_dummy.h"

namespace gf {
namespace {

// Ground from x = -20 to 20 with a hole from x = 6 to 8, and a blocker at x = -5.
struct Movement : ::testing::Test {
    test::HeroFixture hero;
    GameEvents* events = nullptr;
    Joystick* stick = nullptr;
    PlayerTeamTargetFinder* nearby = nullptr;
    Node* body = nullptr;

    Node* Box(const char* name, const char* layer, Vec3 centre, Vec3 size) {
        Node* n = hero.f.Spawn(name);
        n->layer = hero.f.engine().layers().NameToLayer(layer);
        n->SetPosition(centre);
        n->AddComponent<BoxCollider>()->size = size;
        return n;
    }

    void SetUp() override {
        // West spans -7 ± 13, so x = -20 to 6, and east 14 ± 6, so 8 to 20, which leaves the hole
        // between them. With centre -0.5 and height 1 the top lies at y = 0, the height the hero
        // stands at.
        Box("GroundWest", "Ground", Vec3(-7, -0.5f, 0), Vec3(26, 1, 40));
        Box("GroundEast", "Ground", Vec3(14, -0.5f, 0), Vec3(12, 1, 40));
        Box("Blocker", "Env/Blocker", Vec3(-5, 1, 0), Vec3(1, 2, 1));
        events = hero.f.Spawn("Events")->AddComponent<GameEvents>();
        stick = hero.f.Spawn("Joystick")->AddComponent<Joystick>();
        nearby = hero.f.Spawn("Nearby")->AddComponent<PlayerTeamTargetFinder>();
        nearby->detectionRadius = 10.0f;
        body = hero.models[0];
        // Started last, when the ground, the joystick and the target finder are already in the
        // scene.
        hero.Start();
    }
    void Round() {
        events->StartRound();
        hero.f.Frames(1);
    }
    // Measures the straight line from start to end, height included, not the path run. The stick
    // keeps its deflection afterwards, so it goes on steering the hero in later simulated time
    // until the axes are set again.
    float RunFor(Vec2 axes, float seconds) {
        stick->SetScriptedAxes(axes);
        const Vec3 from = body->position();
        hero.f.Simulate(seconds);
        return glm::length(body->position() - from);
    }
};

TEST_F(Movement, BeforeTheRoundStartsTheJoystickDoesNothing) {
    EXPECT_FLOAT_EQ(RunFor(Vec2(1, 0), 0.5f), 0.0f);
    EXPECT_FALSE(hero.controller->enabled());
}

TEST_F(Movement, HalfDeflectionRunsAtTheComposedSpeed) {
    Round();
    // No enemy near: 0.05 × 0.5 × 100 × 1.3 = 3.25 u/s.
    EXPECT_NEAR(RunFor(Vec2(0, 0.5f), 1.0f), 3.25f, 0.06f);
    // An enemy near: 2.5 u/s.
    Node* dummy = Box("Dummy", "Enemy", body->position() + Vec3(0, 1, 2), Vec3(0.5f));
    dummy->AddComponent<TargetDummy>();
    hero.f.Frames(1);
    ASSERT_TRUE(nearby->EnemiesAreNearby(false));
    // The dummy must stay inside the finder's radius of 10, or the factor 1.3 would come back.
    // Over both measurements he covers 2.5 + 1.875 = 4.375 units, too little to leave it.
    stick->SetScriptedAxes(Vec2(0.5f, 0));  // sideways: the dummy stays near
    const Vec3 from = body->position();
    hero.f.Simulate(1.0f);
    EXPECT_NEAR(glm::length(body->position() - from), 2.5f, 0.05f);
    // After a slam: 1.5 × for a second.
    hero.brain->AccelerateAfterSlam();
    const Vec3 from2 = body->position();
    hero.f.Simulate(0.5f);
    EXPECT_NEAR(glm::length(body->position() - from2), 0.5f * 3.75f, 0.05f);
    (void)dummy;
}

TEST_F(Movement, BlockersAndHolesStopTheHero) {
    Round();
    // Unhindered, 3 s at 6.5 u/s would cover 19.5 units, far past the blocker. Its near face is at
    // -5 + 0.5 = -4.5, and the hero has to stop on this side of it.
    RunFor(Vec2(-1, 0), 3.0f);  // 6.5 u/s toward the blocker at x = -5
    EXPECT_GT(body->position().x, -5.0f + 0.5f);
    EXPECT_LT(body->position().x, -3.0f);
    RunFor(Vec2(1, 0), 3.0f);  // toward the hole at x = 6
    EXPECT_LT(body->position().x, 6.0f);
    EXPECT_GT(body->position().x, 5.0f);
    // Still at the height of the ground's top, so he neither dropped into the hole nor climbed
    // anything.
    EXPECT_FLOAT_EQ(body->position().y, 0.0f);
}

TEST_F(Movement, ADeflectionOfOneHundredthCountsAsStanding) {
    Round();
    auto* driver = body->GetComponent<PlayerAnimController>();
    RunFor(Vec2(0.01f, 0), 0.2f);
    EXPECT_FALSE(driver->isRunning);
    // The threshold itself counts as standing, so running has to begin just above it; 0.02 is such
    // a value.
    RunFor(Vec2(0.02f, 0), 0.2f);
    EXPECT_TRUE(driver->isRunning);
}

TEST_F(Movement, RunningAwayFromATargetKeepsFacingIt) {
    Round();
    auto* targets = hero.root->AddComponent<PlayerTargetData>();
    Node* enemy = hero.f.Spawn("Enemy");
    enemy->SetPosition(Vec3(0, 0, 5));
    targets->FirstClosestEnemy = enemy;
    // He runs toward -z while the enemy is at +z: a hero who turned along his run would give a dot
    // product near -1.
    RunFor(Vec2(0, -1), 1.5f);
    EXPECT_GT(glm::dot(body->forward(), Vec3(0, 0, 1)), 0.99f);
    // Two targets: the hero faces their midpoint.
    Node* other = hero.f.Spawn("Other");
    other->SetPosition(body->position() + Vec3(10, 0, 0));
    enemy->SetPosition(body->position() + Vec3(0, 0, 10));
    targets->SecondClosestEnemy = other;
    // With the stick at rest the turn comes from the targets alone. Offsets (10, 0, 0) and (0, 0,
    // 10) have the midpoint (5, 0, 5), so forward nears (0.707, 0, 0.707), equal in x and z.
    RunFor(Vec2(0, 0), 1.5f);
    const Vec3 f = body->forward();
    EXPECT_NEAR(f.x, f.z, 0.05f);
    EXPECT_GT(f.x, 0.6f);
}

TEST_F(Movement, ATargetStraightAboveOrBelowKeepsTheRotation) {
    Round();
    auto* targets = hero.root->AddComponent<PlayerTargetData>();
    Node* enemy = hero.f.Spawn("Enemy");
    // A yaw of 30 rather than 0 tells a kept rotation from one set back to the default.
    body->SetRotation(EulerDegrees(Vec3(0, 30, 0)));
    enemy->SetPosition(body->position() + Vec3(0, 3, 0));  // no horizontal direction to face
    targets->FirstClosestEnemy = enemy;
    hero.f.Frames(10);
    const Quat r = body->rotation();
    // Normalising the zero horizontal offset would give NaN, which would then spread into the
    // rotation.
    EXPECT_FALSE(std::isnan(r.w));
    EXPECT_NEAR(ToEulerDegrees(r).y, 30.0f, 1e-3f);
}

TEST_F(Movement, WithNoTargetTheHeroTurnsAlongItsRun) {
    Round();
    RunFor(Vec2(1, 0), 1.0f);
    EXPECT_GT(glm::dot(body->forward(), Vec3(1, 0, 0)), 0.99f);
}

TEST_F(Movement, TheDeadHeroTakesNoInputAndStaysSunk) {
    Round();
    hero.brain->TakeDamage(1000.0f, Vec3(0));
    // The body needs time to sink. It must have come to rest before RunFor, whose distance counts
    // height too and would take the sinking for a run.
    hero.f.Simulate(1.2f);
    EXPECT_NEAR(body->position().y, PlayerAnimController::kDeathHeight, 1e-3f);
    EXPECT_FLOAT_EQ(RunFor(Vec2(1, 0), 0.5f), 0.0f);
    EXPECT_NEAR(body->position().y, PlayerAnimController::kDeathHeight, 1e-3f);
}

}  // namespace
}  // namespace gf
