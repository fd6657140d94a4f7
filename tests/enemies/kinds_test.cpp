/*
 * Checks the decisions of the walking and flying brains: when a walker starts to chase or strike,
 * when a flyer's timer lets it fire, and how often a dodge warning asks for a side-step. A test
 * places a brain at a chosen distance in its own BrainFixture, runs frames, then reads enemyState
 * or attackTimer. The hero's shield and loss are raised through the same fixture, and what a brain
 * asks for is counted by listening to OnStateChange.
 */
#include <gtest/gtest.h>

#include "brain_fixture.h"
#include "enemies/flying_enemy_brain.h"
#include "enemies/mini_enemy_brain.h"
#include "enemies/mini_enemy_dodge_detection.h"
#include "platform/scene/node.h"

namespace gf::test {
namespace {

TEST(EnemyKinds, AWalkerStrikesOnlyStrictlyInsideItsReach) {
    BrainFixture w;
    MiniEnemyBrain* e = w.Enemy<MiniEnemyBrain>(Vec3(1.5f, 0, 0));  // exactly at the reach
    w.Frames(2);
    EXPECT_EQ(e->enemyState, EnemyState::Move);
    w.Frames(5);
    EXPECT_EQ(e->enemyState, EnemyState::Move);
    e->node()->SetPosition(Vec3(1.4f, 0, 0));
    w.Frames(1);
    EXPECT_EQ(e->enemyState, EnemyState::Attack);
    w.Frames(5);  // the clip's end event brings it back, nothing else
    EXPECT_EQ(e->enemyState, EnemyState::Attack);
}

TEST(EnemyKinds, AWalkerWaitsOutsideItsDetectionRadius) {
    BrainFixture w;
    TankEnemyBrain* e = w.Enemy<TankEnemyBrain>(Vec3(0, 0, 8.0f));
    w.Frames(3);
    EXPECT_EQ(e->enemyState, EnemyState::Idle);
    // The bound is strict here too: 8.0 units away leaves the walker idle, 7.9 starts the chase.
    e->node()->SetPosition(Vec3(0, 0, 7.9f));
    w.Frames(1);
    EXPECT_EQ(e->enemyState, EnemyState::Move);
}

TEST(EnemyKinds, TheShieldPushesTheReachOutOnce) {
    BrainFixture w;
    TankEnemyBrain* e = w.Enemy<TankEnemyBrain>(Vec3(0, 0, 20));
    w.Frames(1);
    w.hero->ChangeShieldState(true);
    w.hero->ChangeShieldState(true);  // a second "on" without an "off"
    // The shield adds 2 to the reach of 1.5. Were it added by both calls, the reach would read 5.5
    // here, and the single "off" below would leave 3.5.
    EXPECT_FLOAT_EQ(e->distanceToHit(), 3.5f);
    w.hero->ChangeShieldState(false);
    EXPECT_FLOAT_EQ(e->distanceToHit(), 1.5f);
}

TEST(EnemyKinds, WhileTheHeroIsDeadAnIdleWalkerInRangeStaysIdle) {
    BrainFixture w;
    MiniEnemyBrain* e = w.Enemy<MiniEnemyBrain>(Vec3(3, 0, 0));
    w.Frames(1);
    w.events->OnPlayerLost.Raise();
    // Listening starts after the loss, so the count covers just the four frames below. One request
    // a frame means the event is raised for Idle although the enemy is idle already.
    int requests = 0;
    e->OnStateChange.AddListener([&](EnemyState s) {
        EXPECT_EQ(s, EnemyState::Idle);
        ++requests;
    });
    w.Frames(4);
    EXPECT_EQ(requests, 4);
    EXPECT_EQ(e->enemyState, EnemyState::Idle);
}

struct FlyerCase {
    EnemyAttackType type;
    float firstShotAfter;  // seconds in range; < 0: never
    EnemyState attack;
};

TEST(EnemyKinds, AFlyerFiresWhenItsTimerPassesItsInterval) {
    const FlyerCase cases[] = {
        {EnemyAttackType::SingleFlying, 2.5f, EnemyState::Attack},
        {EnemyAttackType::TripleFlying, 5.0f, EnemyState::TripeAttack},
        {EnemyAttackType::TankGrab, -1.0f, EnemyState::Attack},
    };
    for (const FlyerCase& c : cases) {
        BrainFixture w;
        // The flyer's 5 units along z are inside this distance, so its timer runs without any
        // approach.
        w.data.agentStoppingDistance = 6.0f;
        FlyingEnemyBrain* e = w.Enemy<FlyingEnemyBrain>(Vec3(0, 2, 5));
        e->attackType = c.type;
        w.Frames(2);
        ASSERT_EQ(e->enemyState, EnemyState::Move);
        if (c.firstShotAfter < 0.0f) {
            w.Simulate(8.0f);
            EXPECT_EQ(e->enemyState, EnemyState::Move) << static_cast<int>(c.type);
            continue;
        }
        // For the 2.5 s interval this stops at 2.4 s and the next step reaches 2.6 s, so the shot
        // has to fall between the two.
        w.Simulate(c.firstShotAfter - 0.1f);
        EXPECT_EQ(e->enemyState, EnemyState::Move) << static_cast<int>(c.type);
        w.Simulate(0.2f);
        EXPECT_EQ(e->enemyState, c.attack) << static_cast<int>(c.type);
        EXPECT_LT(e->attackTimer, 0.1f);
    }
}

TEST(EnemyKinds, AFlyersTimerOnlyRunsInRangeAndIgnoresTheShield) {
    BrainFixture w;
    w.data.agentStoppingDistance = 6.0f;
    FlyingEnemyBrain* e = w.Enemy<FlyingEnemyBrain>(Vec3(0, 2, 5));
    e->attackType = EnemyAttackType::SingleFlying;
    w.Frames(2);
    w.Simulate(1.0f);
    e->node()->SetPosition(Vec3(0, 2, 7));  // out of range, still inside detection
    // Read once the flyer is out of range: the timer must hold this value, neither running on nor
    // starting over.
    const float timer = e->attackTimer;
    w.Simulate(2.0f);
    EXPECT_FLOAT_EQ(e->attackTimer, timer);
    w.hero->shieldIsActive = true;
    e->ForceAttackPlayer();
    w.Simulate(2.0f);
    EXPECT_FLOAT_EQ(e->attackTimer, timer);
    EXPECT_EQ(e->enemyState, EnemyState::Move);
}

TEST(EnemyKinds, AShootingFlyerTurnsToTheHero) {
    BrainFixture w;
    FlyingEnemyBrain* e = w.Enemy<FlyingEnemyBrain>(Vec3(4, 0, 0));
    w.Frames(1);
    e->ChangeState(EnemyState::Move);
    e->ChangeState(EnemyState::Attack);
    w.Frames(3);
    const Vec3 f = e->node()->forward();
    EXPECT_NEAR(f.x, -1.0f, 1e-3f);
}

TEST(EnemyKinds, DodgeWarningsAskForASideStepHalfTheTime) {
    BrainFixture w;
    MiniEnemyBrain* e = w.Enemy<MiniEnemyBrain>(Vec3(0, 0, 30));
    auto* dodge = e->node()->AddComponent<MiniEnemyDodgeDetection>();
    EXPECT_EQ(dodge->miniBrain.get(), e);
    w.Frames(1);
    int dodges = 0;
    e->OnStateChange.AddListener([&](EnemyState s) { dodges += s == EnemyState::Dodge; });
    for (int i = 0; i < 400; ++i) dodge->SendDodgeCommand();
    // With independent even chances, 400 warnings average 200 requests with a standard deviation
    // of 10, so both bounds lie five deviations out.
    EXPECT_GT(dodges, 150);
    EXPECT_LT(dodges, 250);

    e->TakeDamage(100.0f);
    // The listener is still attached, so the count starts over for the dead enemy.
    dodges = 0;
    dodge->SendDodgeCommand();
    dodge->SendDodgeCommand();
    EXPECT_EQ(dodges, 0);
    EXPECT_EQ(e->enemyState, EnemyState::Dead);
}

}  // namespace
}  // namespace gf::test
