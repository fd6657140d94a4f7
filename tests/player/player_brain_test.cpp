/*
 * Checks the hero's brain: the start of a level, damage and revival, timed boosters, move speed,
 * stuns, trap events and position. The fixture adds the game events before it starts the hero and
 * opens the round afterwards, so the loss of a round can be observed. Timed effects are tested by
 * simulating to a moment shortly before or after their end.
 */
#include <gtest/gtest.h>

#include "allies/player_team_target_finder.h"
#include "framework/game_events.h"
#include "hero_fixture.h"
#include "platform/physics/collider_kinds.h"
#include "weapons/target_dummy.h"
#include "world_builders.h"

namespace gf {
namespace {

struct Brain : ::testing::Test {
    test::HeroFixture hero;
    GameEvents* events = nullptr;
    void SetUp() override {
        events = hero.f.Spawn("Events")->AddComponent<GameEvents>();
        hero.Start();
        events->StartRound();
    }
};

TEST_F(Brain, TheFirstFrameResetsTheLevelAndAnnouncesTheWeapon) {
    // The fixture's own hero has already started, so this needs a second one whose listener and
    // leftover upgrade are in place before Start.
    test::HeroFixture fresh;
    std::vector<WeaponType> raised;
    fresh.brain->OnWeaponTypeSwitched.AddListener([&](WeaponType w) { raised.push_back(w); });
    auto* data = fresh.f.engine().resources().Load<PlayerData>("PlayerData/Pistol01");
    data->ApplyUpgrade(UpgradeID::Damage);  // left over from an earlier level
    fresh.Start();
    EXPECT_FLOAT_EQ(data->GetDamageValue(), data->defaultDamageValue);
    EXPECT_FLOAT_EQ(fresh.brain->currentHealth, data->defaultMaxHealth);
    // Comparing the whole list also rules out a second announcement.
    EXPECT_EQ(raised, std::vector<WeaponType>{WeaponType::DoubleRanged});
}

TEST_F(Brain, DamageEqualToTheHealthKillsAndTheRoundEndsOnce) {
    int lost = 0;
    events->OnPlayerLost.AddListener([&] { ++lost; });
    hero.brain->TakeDamage(100.0f, Vec3(1, 0, 0));
    EXPECT_TRUE(hero.brain->isDead);
    EXPECT_FLOAT_EQ(hero.brain->currentHealth, 0.0f);
    // A hit on a dead hero must change nothing: health stays at 0 and the loss is not raised
    // again.
    hero.brain->TakeDamage(20.0f, Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(hero.brain->currentHealth, 0.0f);
    EXPECT_EQ(lost, 1);
    // The round reopened without the hero revived: the body takes no damage and stays dead.
    events->PlayerRevived();
    for (int hit = 0; hit < 3; ++hit) hero.brain->TakeDamage(150.0f, Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(hero.brain->currentHealth, 0.0f);
    EXPECT_TRUE(hero.brain->isDead);
    EXPECT_EQ(lost, 1);
    // Revive clears the death and refills health to 100, after which damage counts again. From
    // there a hit of 130 would leave -30 without the floor at zero.
    hero.brain->Revive();
    EXPECT_FALSE(hero.brain->isDead);
    EXPECT_FLOAT_EQ(hero.brain->currentHealth, 100.0f);
    hero.brain->TakeDamage(130.0f, Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(hero.brain->currentHealth, 0.0f);  // overkill stops at zero
    EXPECT_EQ(lost, 2);                                // a revived round can be lost again
}

TEST_F(Brain, HalfHealthIsNotBelowHalf) {
    hero.brain->currentHealth = 50.0f;
    // The comparison is strict: 50 of 100 is exactly half and does not count, while 49.9 does.
    EXPECT_FALSE(hero.brain->IsBelowHalfHealth());
    hero.brain->currentHealth = 49.9f;
    EXPECT_TRUE(hero.brain->IsBelowHalfHealth());
}

// A booster lasts 5 s. The one taken at 4 s therefore runs to 9 s, past the first one's end at 5
// s. The last check, at 9.1 s, also shows that the times are not added up, which would give 10 s.
TEST_F(Brain, ABoosterOfTheSameKindRestartsItsFullTime) {
    hero.data().ResetUpgrades();
    const float base = hero.brain->GetShootingInterval();
    hero.brain->ActivateBooster(BoosterType::AttackSpeed);
    EXPECT_FLOAT_EQ(hero.brain->GetShootingInterval(), base / 5.0f);
    hero.f.Simulate(4.0f);
    hero.brain->ActivateBooster(BoosterType::AttackSpeed);
    hero.f.Simulate(4.5f);  // 8.5 s after the first: the first one's end must not have run
    EXPECT_FLOAT_EQ(hero.brain->GetShootingInterval(), base / 5.0f);
    hero.f.Simulate(0.6f);
    EXPECT_FLOAT_EQ(hero.brain->GetShootingInterval(), base);
}

// The two kinds keep separate factors and separate timers: damageMult for damage, boosterMult for
// attack speed.
TEST_F(Brain, TwoDamageBoostersNeverDropTheFactorInBetweenAndRunApartFromSpeed) {
    const float base = hero.brain->GetDamage();
    hero.brain->ActivateBooster(BoosterType::Damage);
    hero.f.Simulate(2.0f);
    hero.brain->ActivateBooster(BoosterType::AttackSpeed);
    hero.f.Simulate(2.9f);
    hero.brain->ActivateBooster(BoosterType::Damage);
    // The first damage booster would end at 5 s and the second began at 4.9 s. Sampling from 4.95
    // to 5.4 s in steps of 0.05 crosses that end and would show a factor that falls back to 1
    // there.
    for (int i = 0; i < 10; ++i) {
        hero.f.Simulate(0.05f);
        EXPECT_EQ(hero.brain->damageMult, 5);
    }
    // The attack-speed booster ended at 2 + 5 = 7 s, while the damage factor lasts until 4.9 + 5 =
    // 9.9 s.
    hero.f.Simulate(1.7f);  // 7.1 s in: the attack-speed one (from 2 s) is over
    EXPECT_EQ(hero.brain->boosterMult, 1);
    EXPECT_EQ(hero.brain->damageMult, 5);
    hero.f.Simulate(3.0f);  // 10.1 s in: the second damage one (from 4.9 s) is over
    EXPECT_FLOAT_EQ(hero.brain->GetDamage(), base);
}

TEST_F(Brain, TheHealthBoosterHealsFully) {
    hero.brain->currentHealth = 10.0f;
    hero.brain->ActivateBooster(BoosterType::Health);
    EXPECT_FLOAT_EQ(hero.brain->currentHealth, 100.0f);
    hero.brain->ActivateBooster(static_cast<BoosterType>(9));  // unknown kinds do nothing
    // Checked after both calls, so neither the health booster nor the unknown kind has left a
    // factor behind.
    EXPECT_EQ(hero.brain->boosterMult, 1);
    EXPECT_EQ(hero.brain->damageMult, 1);
}

TEST_F(Brain, MoveSpeedIsFasterWithNoEnemyNearAndAfterASlam) {
    auto* finder = hero.f.Spawn("Finder")->AddComponent<PlayerTeamTargetFinder>();
    const float base = hero.data().GetDefaultMoveSpeed();
    // The finder gets a frame to look for enemies before the speed is read; the same is done after
    // the dummy is spawned.
    hero.f.Frames(1);
    EXPECT_FLOAT_EQ(hero.brain->GetMoveSpeed(), 1.3f * base);
    test::SpawnDummy(hero.f, Vec3(3, 0, 0), 0.5f, false);
    hero.f.Frames(1);
    EXPECT_TRUE(finder->EnemiesAreNearby(false));
    EXPECT_FLOAT_EQ(hero.brain->GetMoveSpeed(), base);
    // With an enemy near, the factor 1.3 is off, so the slam's 1.5 shows alone. It lasts one
    // second, which the 1.05 s below just exceed.
    hero.brain->AccelerateAfterSlam();
    EXPECT_FLOAT_EQ(hero.brain->GetMoveSpeed(), 1.5f * base);
    hero.f.Simulate(1.05f);
    EXPECT_FLOAT_EQ(hero.brain->GetMoveSpeed(), base);
}

TEST_F(Brain, AStunSuspendsAutomaticActionsFor125SecondsAndASecondIsIgnored) {
    std::vector<bool> stunned;
    int disabled = 0, enabled = 0;
    hero.brain->onStunnedStateChange.AddListener([&](bool s) { stunned.push_back(s); });
    hero.brain->onAutoFunctionsDisabled.AddListener([&] { ++disabled; });
    hero.brain->onAutoFunctionsEnabled.AddListener([&] { ++enabled; });
    hero.brain->StunPlayer(Vec3(0));
    EXPECT_TRUE(hero.controller->stoppedFunc);
    EXPECT_TRUE(hero.brain->castingSpecial);
    hero.f.Simulate(1.0f);
    // A stun that restarted the time would last until 1 + 1.25 = 2.25 s. At 1.3 s the hero is
    // already free, and the records below hold a single start and a single end.
    hero.brain->StunPlayer(Vec3(0));
    hero.f.Simulate(0.3f);
    EXPECT_FALSE(hero.brain->isStunned);
    EXPECT_FALSE(hero.brain->castingSpecial);
    EXPECT_FALSE(hero.controller->stoppedFunc);
    EXPECT_EQ(stunned, (std::vector<bool>{true, false}));
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(enabled, 1);
}

// The listener records the flag rather than its argument. It sees false on entering and true on
// leaving, so in both directions the event comes before the change, and a listener that reads the
// flag gets the old state.
TEST_F(Brain, EnteringAnAreaRaisesTheTrapEventBeforeTheFlagTurns) {
    std::vector<bool> seen;
    hero.brain->onTrappedInAreaEvent.AddListener(
        [&](bool) { seen.push_back(hero.brain->trappedInCircleArea); });
    hero.brain->ChangeTrappedState(true);
    hero.brain->ChangeTrappedState(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(hero.brain->trappedInCircleArea);
}

TEST_F(Brain, PositionIsTheActiveModelsPlusAForwardOffset) {
    Node* body = hero.models[0];
    body->SetPosition(Vec3(2, 0, 3));
    // Two units forward along +x take x from 2 to 4 and leave z at 3. The cast point has no such
    // offset, so its x stays at 2.
    body->SetRotation(EulerDegrees(Vec3(0, 90, 0)));  // facing +x
    const Vec3 p = hero.brain->GetPlayerPosition(2.0f);
    EXPECT_NEAR(p.x, 4.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    EXPECT_NEAR(hero.brain->GetCastPoint().x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace gf
