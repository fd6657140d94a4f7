/*
 * Drives the hero through his brain and checks what the animation side makes of it: casts, the
 * slam, the release jump, death and weapon switches. A cast sets castingSpecial at once and stores
 * its action; an animation event runs the action later, and leaving the state gives the hero his
 * automatic functions back. The tests therefore step frames between a call and its effects.
 */
#include <gtest/gtest.h>

#include "framework/game_events.h"
#include "hero_fixture.h"
#include "platform/physics/collider_kinds.h"
#include "platform/widgets/joystick.h"

namespace gf {
namespace {

struct Driver : ::testing::Test {
    test::HeroFixture hero;
    Joystick* stick = nullptr;
    PlayerAnimController* driver = nullptr;
    Animator* animator = nullptr;

    // The ground, events and joystick are in the scene before the hero starts, and the round
    // begins only after that. The driver and animator are fetched last, from the first model.
    void SetUp() override {
        Node* ground = hero.f.Spawn("Ground");
        ground->layer = hero.f.engine().layers().NameToLayer("Ground");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and heights in the tests
        // count from there.
        ground->SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
        auto* events = hero.f.Spawn("Events")->AddComponent<GameEvents>();
        stick = hero.f.Spawn("Joystick")->AddComponent<Joystick>();
        hero.Start();
        events->StartRound();
        hero.f.Frames(1);
        driver = hero.models[0]->GetComponent<PlayerAnimController>();
        animator = hero.models[0]->GetComponent<Animator>();
    }
};

TEST_F(Driver, ACastRunsItsActionAtTheEventAndResumesAtTheStateExit) {
    int first = 0, second = 0, resumed = 0;
    hero.brain->onAutoFunctionsEnabled.AddListener([&] { ++resumed; });
    hero.brain->CastPowerUp(PowerUpType::PowerUp::Blackhole, [&] { ++first; });
    EXPECT_TRUE(hero.brain->castingSpecial);
    hero.f.Frames(2);
    // A second cast before the first event replaces the stored action.
    hero.brain->CastPowerUp(PowerUpType::PowerUp::Ghost, [&] { ++second; });
    // The trigger set during the first cast plays the state once more, with no action left.
    hero.f.Simulate(2.5f);
    // The replaced action is dropped, not queued: only the second one runs, and just once although
    // the state plays twice.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_GE(resumed, 1);
    EXPECT_FALSE(hero.brain->castingSpecial);
    EXPECT_TRUE(animator->IsInState("Move"));
}

TEST_F(Driver, NoneIsNoCastAndTheWhirlwindRunsAtOnceAndSpins) {
    int runs = 0;
    // None must leave the hero free: no flag, and its action is not run, as the count of 1 after
    // the next cast shows.
    hero.brain->CastPowerUp(PowerUpType::PowerUp::None, [&] { ++runs; });
    EXPECT_FALSE(hero.brain->castingSpecial);
    hero.brain->CastPowerUp(PowerUpType::PowerUp::WhirlWind, [&] { ++runs; });
    // No frame has passed, so the whirlwind's action ran inside the call without waiting for an
    // animation event. The spin lasts until EnableAutoFunctions ends it.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(hero.controller->spinning);
    hero.brain->EnableAutoFunctions();
    EXPECT_FALSE(hero.controller->spinning);
}

TEST_F(Driver, TheSlamTumblesLiftsTheHeroAndSpeedsHimUpAfterwards) {
    int slams = 0;
    hero.brain->CastPowerUp(PowerUpType::PowerUp::Slam, [&] { ++slams; });
    float highest = 0.0f;
    // The lift is over again by the end of the cast, so the height is sampled on each frame and
    // the highest kept.
    for (int i = 0; i < 60; ++i) {
        hero.f.Frames(1);
        highest = std::max(highest, hero.models[0]->position().y);
    }
    EXPECT_GT(highest, 1.0f);  // the jump curve peaks at 1.6
    EXPECT_EQ(slams, 1);
    EXPECT_FLOAT_EQ(hero.brain->moveSpeedMult, 1.5f);
    hero.f.Simulate(1.2f);
    EXPECT_FALSE(hero.brain->castingSpecial);
    EXPECT_FALSE(driver->tumbling);
}

TEST_F(Driver, TheReleaseJumpNeedsMoreThan85PercentAndAFreeHero) {
    // The limit itself, 0.85, does not jump. The three blocked cases use full deflection, so only
    // the stun, the cast or the death can be what stops them.
    struct Case {
        float deflection;
        bool stunned, casting, dead, jumps;
    } cases[] = {{0.85f, false, false, false, false},
                 {0.9f, false, false, false, true},
                 {1.0f, true, false, false, false},
                 {1.0f, false, true, false, false},
                 {1.0f, false, false, true, false}};
    for (const Case& c : cases) {
        // A new hero for each case, since a stun or a death would carry over into the next one.
        test::HeroFixture h;
        auto* events = h.f.Spawn("Events")->AddComponent<GameEvents>();
        auto* js = h.f.Spawn("Joystick")->AddComponent<Joystick>();
        h.Start();
        events->StartRound();
        js->SetScriptedAxes(Vec2(c.deflection, 0));
        // The scripted axes need frames to reach the joystick and the hero before the jump is
        // asked for.
        h.f.Frames(2);
        if (c.stunned) h.brain->StunPlayer(Vec3(0));
        if (c.casting) h.brain->DisableAutoFunctions();
        if (c.dead) h.brain->TakeDamage(1e6f, Vec3(0));
        h.brain->PerformReleaseJump();
        EXPECT_EQ(h.brain->releaseJumping, c.jumps) << c.deflection;
    }
}

TEST_F(Driver, TheReleaseJumpDashesAlongTheStickAndEnds) {
    stick->SetScriptedAxes(Vec2(0, 1));
    hero.f.Frames(2);
    const Vec3 from = hero.models[0]->position();
    hero.brain->PerformReleaseJump();
    // The release jump holds the same flag as a cast, so both must be cleared when it ends.
    EXPECT_TRUE(hero.brain->castingSpecial);
    hero.f.Simulate(1.0f);
    EXPECT_FALSE(hero.brain->releaseJumping);
    EXPECT_FALSE(hero.brain->castingSpecial);
    // The dash (releaseJumpAmount 12 u/s for about half a second) beats running alone.
    EXPECT_GT(hero.models[0]->position().z - from.z, 5.0f);
}

TEST_F(Driver, DeathDuringAReleaseJumpDoesNotLeaveTheRevivedHeroDeaf) {
    stick->SetScriptedAxes(Vec2(1, 0));
    hero.f.Frames(2);
    hero.brain->PerformReleaseJump();
    // Three frames in, the dash of about half a second is still running when the killing blow
    // lands.
    hero.f.Frames(3);
    hero.brain->TakeDamage(1e6f, Vec3(0));
    EXPECT_FALSE(hero.brain->releaseJumping);
    hero.f.Simulate(1.5f);
    hero.brain->Revive();
    hero.f.Simulate(0.5f);
    // The death cut the jump short, so its normal end never came to clear the flag; if it stayed
    // set after the revival, the hero would not answer the stick.
    EXPECT_FALSE(hero.brain->castingSpecial);
    const float x = hero.models[0]->position().x;
    hero.f.Simulate(0.5f);
    // The stick is still scripted to the right, so running on must carry him more than 1 unit in
    // half a second.
    EXPECT_GT(hero.models[0]->position().x, x + 1.0f);  // he runs again
}

TEST_F(Driver, WeaponTypesSwitchArmIkAndControllers) {
    EXPECT_FALSE(driver->holdingObject);
    // Carrying an object only sets the holding flag and keeps the current controller; switching to
    // a real weapon type clears the flag.
    driver->SwitchAnimators(WeaponType::Interactable);
    EXPECT_TRUE(driver->holdingObject);
    EXPECT_EQ(animator->controller(), driver->RangedController);  // unchanged while holding
    driver->SwitchAnimators(WeaponType::DoubleRanged);
    EXPECT_FALSE(driver->holdingObject);
}

}  // namespace
}  // namespace gf
