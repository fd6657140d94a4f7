/*
 * Runs a whole hero through a started round and checks which targets his two guns pick, when they
 * fire and what a hit does. The set-up starts the round and the hero, then reads the guns, their
 * arms and the shooting interval from him, so the cases work on the live objects. Each arm holds
 * its nearest enemy and a separate flag for having a target; shot counters on the guns and hit
 * totals on the dummies show the outcome. Firing waits are given in intervals, so they follow the
 * hero's own rate of fire.
 */
#include <gtest/gtest.h>

#include "../player/hero_fixture.h"
#include "weapons/target_dummy.h"
#include "world_builders.h"

namespace gf {
namespace {

struct Guns : ::testing::Test {
    test::HeroFixture hero;
    Gun* left = nullptr;
    Gun* right = nullptr;
    IkGunHolder* leftArm = nullptr;
    IkGunHolder* rightArm = nullptr;
    float interval = 0.0f;

    TargetDummy* Dummy(Vec3 at) { return test::SpawnDummy(hero.f, at, 0.6f); }
    void SetUp() override {
        test::SpawnRound(hero.f)->StartRound();
        hero.Start();
        // These pointers and the interval are a snapshot taken after the hero's start; a case that
        // changes his guns or his rate of fire must read them again.
        left = hero.guns->currentLeftGun.get();
        right = hero.guns->currentRightGun.get();
        leftArm = left->holder.get();
        rightArm = right->holder.get();
        interval = hero.brain->GetShootingInterval();
    }
};

TEST_F(Guns, UpdateGunManagerWiresTheActiveModelsArmsAndRecoils) {
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(leftArm->node()->name(), CharacterSetup::kLeftAimRotator);
    EXPECT_EQ(rightArm->node()->name(), CharacterSetup::kRightAimRotator);
    EXPECT_EQ(left->gunRecoil.get(), leftArm->node()->GetComponent<GunRecoil>());
}

TEST_F(Guns, BothArmsOnOneTargetAlternateRightFirstOneShotPerInterval) {
    TargetDummy* dummy = Dummy(Vec3(0, 1, 6));
    hero.f.Frames(3);
    EXPECT_EQ(leftArm->nearestEnemy.get(), dummy->node());
    EXPECT_EQ(rightArm->nearestEnemy.get(), dummy->node());
    std::vector<char> order;
    int l = 0, r = 0;
    // Four and a half intervals have room for four shots, or five if one falls near the start. Two
    // arms each firing at the full rate would give about nine.
    const double until = hero.f.time().time + 4.5 * interval;
    while (hero.f.time().time < until) {
        hero.f.Frames(1);
        // The counters are compared after every frame to keep the order of the shots; if both rose
        // in the same frame, the right one would be logged first.
        if (right->shotsFired > r) order.push_back('R'), r = right->shotsFired;
        if (left->shotsFired > l) order.push_back('L'), l = left->shotsFired;
    }
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::string(order.begin(), order.begin() + 4), "RLRL");
    EXPECT_LE(order.size(), 5u);  // one shot per interval in total
}

TEST_F(Guns, EachHandTakesTheTargetOnItsSideAndNeverFiresOutsideItsSector) {
    // West is slightly nearer on the ground, 5 units against about 5.12, so distance alone would
    // send both hands to it. After the swap the left hand must take east although it is the
    // farther one.
    TargetDummy* west = Dummy(Vec3(-4, 1, 3));
    TargetDummy* east = Dummy(Vec3(4, 1, 3.2f));
    hero.f.Frames(3);
    EXPECT_EQ(leftArm->nearestEnemy.get(), west->node());
    EXPECT_EQ(rightArm->nearestEnemy.get(), east->node());
    // They swap sides: the hands swap targets.
    west->node()->SetPosition(Vec3(4, 1, 3));
    east->node()->SetPosition(Vec3(-4, 1, 3.2f));
    hero.f.Frames(2);
    EXPECT_EQ(leftArm->nearestEnemy.get(), east->node());
    EXPECT_EQ(rightArm->nearestEnemy.get(), west->node());
}

TEST_F(Guns, ATargetBehindTheHeroIsNeverFiredAt) {
    TargetDummy* behind = Dummy(Vec3(0, 1, -5));
    hero.f.Simulate(3 * interval);
    // Being the nearest enemy is not enough to be shot at: the arm still records the dummy behind
    // him, but its target flag stays false.
    EXPECT_EQ(leftArm->nearestEnemy.get(), behind->node());
    EXPECT_FALSE(leftArm->hasTarget);
    EXPECT_FALSE(rightArm->hasTarget);
    EXPECT_EQ(left->shotsFired + right->shotsFired, 0);
}

TEST_F(Guns, ABurstHittingOneTargetInAStepDealsDamageOnce) {
    TargetDummy* dummy = Dummy(Vec3(0.4f, 1.4f, 8));
    hero.f.Frames(3);
    hero.f.Simulate(interval + 0.3f);  // the first shot and its bullets' flight
    // Stops here unless the gun fired exactly once, so the single hit below belongs to one burst.
    ASSERT_EQ(right->shotsFired, 1);
    EXPECT_EQ(dummy->hits, 1);
    EXPECT_FLOAT_EQ(dummy->damageTaken, hero.brain->GetDamage());
}

TEST_F(Guns, SuspensionsBlockTheGunsAndADeadHeroNeverFires) {
    Dummy(Vec3(0, 1, 6));
    hero.brain->DisableAutoFunctions();
    hero.f.Simulate(2 * interval + 0.1f);
    EXPECT_EQ(left->shotsFired + right->shotsFired, 0);
    hero.brain->EnableAutoFunctions();
    hero.f.Simulate(interval + 0.05f);
    EXPECT_EQ(left->shotsFired + right->shotsFired, 1);
    hero.brain->TakeDamage(1e6f, Vec3(0));
    hero.brain->StunPlayer(Vec3(0));  // a stun ending after death re-allows the guns
    hero.f.Simulate(1.5f + 2 * interval);
    // The counters are never reset, so a sum still at 1 means no shot has followed the death.
    EXPECT_EQ(left->shotsFired + right->shotsFired, 1);
}

TEST_F(Guns, ARecoilKicksTheArmUpAndSettlesItInThreeQuartersOfTheInterval) {
    Node* arm = rightArm->node();
    auto* recoil = arm->GetComponent<GunRecoil>();
    recoil->Recoil(0.8f);  // kick: 0.1 s delay, 0.1 s up; settle: 0.4 s down
    hero.f.Simulate(0.2f);
    EXPECT_NEAR(arm->localPosition().y, GunRecoil::kKickHeight, 1.0f);
    // 0.2 s reached the top of the kick; 0.45 s more makes 0.65 s, just past the 0.6 s at which
    // the arm is back at rest.
    hero.f.Simulate(0.45f);
    EXPECT_NEAR(arm->localPosition().y, GunRecoil::kRestHeight, 0.5f);
    EXPECT_FLOAT_EQ(recoil->intervalQuarter, 0.2f);
}

TEST_F(Guns, TheDamageBoosterTurnsTheBulletsRedForItsTime) {
    auto* bullets = right->bulletParticles.get();
    const Color normal = bullets->main.startColor;
    hero.brain->ActivateBooster(BoosterType::Damage);
    EXPECT_EQ(bullets->main.startColor, Color(1, 0, 0, 1));
    EXPECT_EQ(left->bulletParticles->main.startColor, Color(1, 0, 0, 1));
    hero.f.Simulate(5.1f);
    EXPECT_EQ(bullets->main.startColor, normal);
}

}  // namespace
}  // namespace gf
