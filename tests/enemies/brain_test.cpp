/*
 * Drives real mini brains through damage, death, pushes, holds, traps and forced attacks, and
 * checks their state along with what a removal passes on to the experience bar, the slain count,
 * the sounds and the death effect. An enemy needs one frame after it is placed before damage
 * counts, so the tests spawn, step and then act. Time moves by explicit frames and seconds, which
 * lets delayed results be checked both before and after they fall due. Tests that loop over
 * set-ups with different hero flags build a new world for each, because those flags would carry
 * over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "brain_fixture.h"
#include "enemies/enemy_damage_collider.h"
#include "enemies/mini_enemy_brain.h"
#include "platform/scene/node.h"

namespace gf::test {
namespace {

// GoogleTest creates a new object for each test, so the world and the list of heard states start
// fresh every time.
class EnemyBrain : public ::testing::Test {
protected:
    BrainFixture w;
    /// Records every delivered state, the way the movement and animation hear them.
    std::vector<EnemyState> heard;

    // The default place is 20 units from the hero, beyond the detection radius of 8, so the enemy
    // stays idle until a test asks for more. Listening starts after the first frame, which keeps
    // set-up out of the list; two enemies spawned in one test share that list.
    MiniEnemyBrain* Spawn(Vec3 pos = Vec3(20, 0, 0)) {
        MiniEnemyBrain* e = w.Enemy<MiniEnemyBrain>(pos);
        w.Frames(1);
        e->OnStateChange.AddListener([this](EnemyState s) { heard.push_back(s); });
        return e;
    }
};

// The expected numbers are those the world's constructor puts in the enemy data. The enemy has one
// sphere collider, hence one marker, which must lead back to this brain.
TEST_F(EnemyBrain, StartsFromItsDataAndMarksEveryCollider) {
    MiniEnemyBrain* e = Spawn();
    EXPECT_EQ(e->health(), 30.0f);
    EXPECT_EQ(e->detectionRadius(), 8.0f);
    EXPECT_EQ(e->distanceToHit(), 1.5f);
    ASSERT_EQ(e->damageColliders.size(), 1u);
    EXPECT_EQ(e->damageColliders[0]->GetDamagable(), e);
    EXPECT_EQ(e->damageColliders[0]->enemyBrain.get(), e);
    EXPECT_EQ(e->rb.get(), e->node()->GetComponent<Rigidbody>());
}

TEST_F(EnemyBrain, ADamageColliderPointsWhereItWasLastToldUntilThatIsGone) {
    MiniEnemyBrain* a = Spawn();
    MiniEnemyBrain* b = Spawn(Vec3(-20, 0, 0));
    EnemyDamageCollider* marker = a->damageColliders[0].get();
    marker->SetDamagable(b);
    EXPECT_EQ(marker->GetDamagable(), b);
    EXPECT_EQ(marker->damagableComponent(), b);
    // A body is a component but cannot take damage. The refusal also clears the old target, so the
    // marker does not go on pointing at b.
    marker->SetDamagable(a->rb.get());
    EXPECT_EQ(marker->GetDamagable(), nullptr) << "a component that takes no damage is refused";
    EXPECT_EQ(marker->damagableComponent(), nullptr);
    marker->SetDamagable(b);
    // The marker belongs to a, which stays alive, so it can still be asked after b is gone. The
    // frame lets the removal take effect first.
    b->node()->Destroy();
    w.Frames(1);
    EXPECT_EQ(marker->GetDamagable(), nullptr) << "the enemy it pointed at is gone";
}

TEST_F(EnemyBrain, StartingYawIsAWholeNumberOfDegrees) {
    // A wave of twelve: each turned about the vertical only, by whole degrees, and the wave
    // does not start out facing one way (an enemy never turned would face 0).
    std::set<int> headings;
    // No frame is run here, so the heading must already be drawn when the enemy is switched on.
    for (int i = 0; i < 12; ++i) {
        EnemyBrainBase* e = w.Enemy<MiniEnemyBrain>(Vec3(3.0f * i, 0, 30));
        const Vec3 euler = ToEulerDegrees(e->node()->rotation());
        EXPECT_NEAR(euler.y, std::round(euler.y), 1e-3f) << i;
        EXPECT_NEAR(euler.x, 0.0f, 1e-3f) << i;
        EXPECT_NEAR(euler.z, 0.0f, 1e-3f) << i;
        // Brings equal headings to one number from 0 to 359, so that -90 and 270 are not counted
        // as two: -90 % 360 is -90, plus 360 is 270, and 270 % 360 stays 270.
        headings.insert((static_cast<int>(std::lround(euler.y)) % 360 + 360) % 360);
    }
    // Leaves room for two repeats among twelve random draws.
    EXPECT_GE(headings.size(), 10u) << "the starting headings are drawn, not shared";
}

// The first hit takes the health from 30 to 20 and the second to -5. Payment, count, sound, hidden
// bar and disabled collider are due at once, while the switch-off and the burst wait for the fade.
TEST_F(EnemyBrain, AFatalHitRunsTheRemovalStepsOnceAndEndsInactive) {
    MiniEnemyBrain* e = Spawn(Vec3(4, 0, 2));
    e->TakeDamage(10.0f);
    EXPECT_TRUE(e->IsAlive());
    e->TakeDamage(25.0f);  // health -5
    EXPECT_EQ(e->enemyState, EnemyState::Dead);
    EXPECT_TRUE(e->removed());
    // Each dot carries a whole number, 10 / 3 = 3, so three dots bring 9 and the remainder is not
    // paid.
    EXPECT_FLOAT_EQ(w.XpInFlight(), 9.0f);  // three dots of 10 / 3 on their way to the bar
    EXPECT_EQ(w.manager->GetEnemiesSlainCount(), 1);
    EXPECT_TRUE(w.sounds->lastDeathSrc);
    EXPECT_FALSE(e->healthVisuals->canvasTransform->activeSelf());
    EXPECT_FALSE(e->damageColliders[0]->col->enabled());

    e->TakeDamage(10.0f);  // a second fatal hit before the fade ends
    // Death is final: this request must not reach the listeners, which is why the heard list holds
    // a single Dead.
    e->ChangeState(EnemyState::Special);
    EXPECT_FLOAT_EQ(w.XpInFlight(), 9.0f);
    EXPECT_EQ(w.manager->killedEnemiesByPlayer, 1);
    EXPECT_EQ(heard, (std::vector{EnemyState::Dead}));

    w.Simulate(0.5f);
    EXPECT_FALSE(e->node()->activeSelf());
    EXPECT_TRUE(w.vfx->enemiesDeathVfx->isPlaying());
    // The burst plays one unit above the spot where the enemy stood, (4, 0, 2).
    EXPECT_NEAR(glm::distance(w.vfx->enemiesDeathVfx->node()->position(), Vec3(4, 1, 2)), 0.0f,
                1e-4f);
    EXPECT_FLOAT_EQ(w.vfx->enemiesDeathVfx->node()->localScale().x, 6.0f);
}

TEST_F(EnemyBrain, ABlowBeforeItsFirstStepIsIgnoredSoItDiesWithItsFadeLater) {
    // Switched on this frame, as a wave's enemy is placed: its colliders are marked already.
    MiniEnemyBrain* e = w.Enemy<MiniEnemyBrain>(Vec3(4, 0, 2));
    ASSERT_EQ(e->damageColliders.size(), 1u);
    // More than three times its health, so if this counted the enemy would die before its first
    // step. Health and life are checked again after the frame, and the same blow then has to kill.
    e->TakeDamage(100.0f);
    w.Frames(1);
    EXPECT_TRUE(e->IsAlive());
    EXPECT_EQ(e->health(), 30.0f);
    e->TakeDamage(100.0f);
    EXPECT_EQ(e->enemyState, EnemyState::Dead);
    w.Simulate(0.5f);
    EXPECT_FALSE(e->node()->activeSelf()) << "its death fade ran and switched it off";
}

TEST_F(EnemyBrain, DotsAreWorthAThirdOfTheExperienceRoundedDown) {
    // Set before the spawn, so the enemy is built with it. A third of 2 rounds down to 0.
    w.data.xp = 2;
    MiniEnemyBrain* e = Spawn();
    e->TakeDamage(100.0f);
    // Six dots are in the pool, so three idle ones mean that three were launched even though they
    // carry nothing.
    EXPECT_EQ(w.xp->IdleDotCount(), 3) << "three dots fly, worth nothing";
    EXPECT_FLOAT_EQ(w.XpInFlight(), 0.0f);
    EXPECT_EQ(w.manager->GetEnemiesSlainCount(), 1);
}

// Each row asks for Move and reads what the brain made of it. A trapped hero holds the enemies
// outside his trap, while one trapped with him stays free to act.
TEST_F(EnemyBrain, HeldEnemiesTurnEveryRequestIntoIdle) {
    struct Case {
        const char* name;
        bool heroDead, heroTrapped, enemyTrapped;
        EnemyState delivered;
    };
    const Case cases[] = {
        {"free", false, false, false, EnemyState::Move},
        {"hero dead", true, false, false, EnemyState::Idle},
        {"hero trapped elsewhere", false, true, false, EnemyState::Idle},
        {"trapped with the hero", false, true, true, EnemyState::Move},
    };
    for (const Case& c : cases) {
        BrainFixture fx;
        MiniEnemyBrain* e = fx.Enemy<MiniEnemyBrain>(Vec3(20, 0, 0));
        fx.Frames(1);
        // The flags are set directly, without the hero's own call, so the outcome depends on how
        // ChangeState weighs them.
        e->trappedWithPlayer = c.enemyTrapped;
        fx.hero->trappedInCircleArea = c.heroTrapped;
        if (c.heroDead) fx.events->OnPlayerLost.Raise();
        e->ChangeState(EnemyState::Move);
        EXPECT_EQ(e->enemyState, c.delivered) << c.name;
    }
}

// Losing the hero stops a moving enemy at once and turns its next Move into Idle. After the revive
// the same request goes through again.
TEST_F(EnemyBrain, AReviveReleasesTheHold) {
    MiniEnemyBrain* e = Spawn();
    e->ChangeState(EnemyState::Move);
    w.events->OnPlayerLost.Raise();
    EXPECT_EQ(e->enemyState, EnemyState::Idle);
    EXPECT_TRUE(e->stopped());
    e->ChangeState(EnemyState::Move);
    EXPECT_EQ(e->enemyState, EnemyState::Idle);
    w.events->OnPlayerRevived.Raise();
    e->ChangeState(EnemyState::Move);
    EXPECT_EQ(e->enemyState, EnemyState::Move);
}

// Dead is the exception to the hold: it must not be turned into Idle, or the enemy would survive
// its own death. The second blow adds no further payment.
TEST_F(EnemyBrain, AFatalHitOnAHeldEnemyStaysDeadAndPaysOnce) {
    MiniEnemyBrain* e = Spawn();
    w.events->OnPlayerLost.Raise();
    e->TakeDamage(100.0f);
    EXPECT_EQ(e->enemyState, EnemyState::Dead);
    e->TakeDamage(100.0f);
    EXPECT_FLOAT_EQ(w.XpInFlight(), 9.0f);
}

// With just the hero trapped, a hit costs no health and leaves the bar full.
TEST_F(EnemyBrain, HitsFromAnotherFightAreDropped) {
    MiniEnemyBrain* e = Spawn();
    w.hero->trappedInCircleArea = true;
    e->TakeDamage(10.0f);
    EXPECT_EQ(e->health(), 30.0f);
    // Gives the bar time to move, so a drop that is merely delayed would show.
    w.Frames(10);
    EXPECT_EQ(BrainFixture::Bar(e)->fillAmount, 1.0f);
    // Now both are in the same fight, and the same hit counts: 30 - 10 = 20.
    e->trappedWithPlayer = true;
    e->TakeDamage(10.0f);
    EXPECT_EQ(e->health(), 20.0f);
}

// The claim goes by the state at the moment the trap closes, so the idle enemy is passed over and
// the moving one is taken.
TEST_F(EnemyBrain, TrappingTheHeroClaimsOnlyEnemiesAlreadyInTheFight) {
    MiniEnemyBrain* idle = Spawn(Vec3(20, 0, 0));
    MiniEnemyBrain* moving = Spawn(Vec3(25, 0, 0));
    moving->ChangeState(EnemyState::Move);
    w.hero->ChangeTrappedState(true);
    EXPECT_FALSE(idle->trappedWithPlayer);
    EXPECT_TRUE(moving->trappedWithPlayer);
    w.hero->ChangeTrappedState(false);
    EXPECT_TRUE(moving->trappedWithPlayer);  // never cleared
}

// Repeated forced attacks add up on the detection radius, but the hit distance stays at 1.5 until
// a shield is up.
TEST_F(EnemyBrain, ForcedAttacksWidenTheDetectionAndTheShieldTheReach) {
    MiniEnemyBrain* e = Spawn();
    e->ForceAttackPlayer();
    e->ForceAttackPlayer();
    EXPECT_FLOAT_EQ(e->detectionRadius(), 72.0f);  // nine times 8
    EXPECT_FLOAT_EQ(e->distanceToHit(), 1.5f);
    // Set directly, so no change is announced and the forced attack itself has to notice the
    // shield: 1.5 + 2 = 3.5.
    w.hero->shieldIsActive = true;
    e->ForceAttackPlayer();
    EXPECT_FLOAT_EQ(e->distanceToHit(), 3.5f);
}

// The shield can reach the enemy both through its change and through the forced attack. Counting
// it twice would give 5.5 instead of 3.5, and lowering it must bring back exactly 1.5.
TEST_F(EnemyBrain, TheShieldsReachIsAddedOnceHoweverTheForcedAttackMeetsIt) {
    struct Case {
        const char* name;
        bool shieldBeforeSpawn;  // raised before the enemy listened for it
    };
    for (const Case c : {Case{"shield raised before the enemy", true},
                         Case{"shield raised while it listens", false}}) {
        BrainFixture fx;
        if (c.shieldBeforeSpawn) fx.hero->ChangeShieldState(true);
        MiniEnemyBrain* e = fx.Enemy<MiniEnemyBrain>(Vec3(20, 0, 0));
        fx.Frames(1);
        if (!c.shieldBeforeSpawn) fx.hero->ChangeShieldState(true);
        e->ForceAttackPlayer();
        EXPECT_FLOAT_EQ(e->distanceToHit(), 3.5f) << c.name;
        fx.hero->ChangeShieldState(false);
        EXPECT_FLOAT_EQ(e->distanceToHit(), 1.5f) << c.name;
    }
}

// The body must stop being kinematic, or physics would not carry it along. The position check then
// shows that the node follows, from x = 20 past 20.5.
TEST_F(EnemyBrain, APhysicalThrowSendsTheBodyAlongTheImpulse) {
    MiniEnemyBrain* e = Spawn();
    e->PhysicalThrow(Vec3(1, 0, 0), 6.0f);
    EXPECT_FALSE(e->rb->isKinematic);
    w.Simulate(0.25f);
    EXPECT_GT(e->rb->velocity().x, 1.0f);
    EXPECT_GT(e->node()->position().x, 20.5f);
}

TEST_F(EnemyBrain, APushOnADeadEnemyOnlyLowersItsHealthLater) {
    MiniEnemyBrain* e = Spawn();
    // Exactly the full health: reaching zero is already fatal.
    e->TakeDamage(30.0f);
    ASSERT_EQ(e->enemyState, EnemyState::Dead);
    e->GetPushedAway(Vec3(1, 0, 0), 5.0f);
    EXPECT_EQ(e->enemyState, EnemyState::Dead);
    EXPECT_EQ(e->health(), 0.0f);
    w.Simulate(0.12f);
    // The delayed damage of the push still lowers the health, 0 - 5 = -5, but must not run the
    // removal a second time.
    EXPECT_EQ(e->health(), -5.0f);
    EXPECT_EQ(w.manager->killedEnemiesByPlayer, 1);
}

// The state and direction are set at once, the damage follows. At 0.05 s the health is still 30;
// at 0.12 s, past the tenth, it is 30 - 12 = 18.
TEST_F(EnemyBrain, APushDeliversPushedAndTheDamageATenthOfASecondLater) {
    MiniEnemyBrain* e = Spawn();
    e->GetPushedAway(Vec3(0, 0, 1), 12.0f);
    EXPECT_EQ(e->enemyState, EnemyState::Pushed);
    EXPECT_EQ(e->lastPushDirection, Vec3(0, 0, 1));
    EXPECT_EQ(e->health(), 30.0f);
    w.Simulate(0.05f);
    EXPECT_EQ(e->health(), 30.0f);
    w.Simulate(0.07f);
    EXPECT_EQ(e->health(), 18.0f);
}

// Experience and the slain count are settled at the moment of capture. The enemy then stays active
// while it shrinks towards the hole, and is switched off by 0.75 s.
TEST_F(EnemyBrain, ABlackHoleSwallowsWithoutSoundOrBurst) {
    MiniEnemyBrain* e = Spawn(Vec3(3, 0, 0));
    e->SuckIntoBlackHole(Vec3(0, 0, 0));
    EXPECT_EQ(e->enemyState, EnemyState::Special);
    EXPECT_FLOAT_EQ(w.XpInFlight(), 9.0f);
    EXPECT_EQ(w.manager->GetEnemiesSlainCount(), 1);
    EXPECT_FALSE(w.sounds->lastDeathSrc);
    w.Simulate(0.3f);
    EXPECT_TRUE(e->node()->activeSelf());
    EXPECT_LT(glm::length(e->node()->position()), 3.0f);
    EXPECT_LT(e->node()->localScale().x, 1.0f);
    w.Simulate(0.45f);
    EXPECT_FALSE(e->node()->activeSelf());
    EXPECT_FALSE(w.vfx->enemiesDeathVfx->isPlaying());
}

// An inactive enemy refuses even Dead, so a request that arrives late cannot count it as slain or
// pay for it.
TEST_F(EnemyBrain, RequestsOnAnInactiveEnemyChangeNothing) {
    MiniEnemyBrain* e = Spawn();
    e->node()->SetActive(false);
    e->ChangeState(EnemyState::Move);
    e->GetPushedAway(Vec3(1, 0, 0), 100.0f);
    e->ChangeState(EnemyState::Dead);
    EXPECT_EQ(e->enemyState, EnemyState::Idle);
    EXPECT_EQ(w.manager->GetEnemiesSlainCount(), 0);
    EXPECT_TRUE(heard.empty());
}

// The hero's 100 health less the damage power of 7 from the enemy data leaves 93.
TEST_F(EnemyBrain, DamagePlayerHitsTheHeroFromTheEnemysSide) {
    MiniEnemyBrain* e = Spawn(Vec3(2, 0, 0));
    e->DamagePlayer();
    EXPECT_FLOAT_EQ(w.hero->currentHealth, 93.0f);
    EXPECT_FLOAT_EQ(e->DistanceToPlayer(), 2.0f);
}

}  // namespace
}  // namespace gf::test
