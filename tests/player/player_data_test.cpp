/*
 * Checks how upgrades change a character's damage, attack speed and health, and that the authored
 * characters are ordered by strength and price. The first tests use a bare PlayerData; a health
 * upgrade acts on the living hero instead, so that test starts a full one.
 */
#include <gtest/gtest.h>

#include "hero_fixture.h"

namespace gf {
namespace {

TEST(PlayerDataTest, UpgradesCompoundAndTheResetUndoesThem) {
    PlayerData data;
    data.defaultDamageValue = 10.0f;
    data.shootInterval = 0.6f;
    // Run after the defaults are set, so that the current values start from them.
    data.ResetUpgrades();
    data.ApplyUpgrade(UpgradeID::Damage);
    data.ApplyUpgrade(UpgradeID::Damage);
    // Damage grows by 1.2 a pick: 10 × 1.2 × 1.2 = 14.4.
    EXPECT_NEAR(data.GetDamageValue(), 14.4f, 1e-4f);
    for (int i = 0; i < 3; ++i) data.ApplyUpgrade(UpgradeID::AttackSpeed);
    // The value is an interval, so faster means smaller: a pick divides by 1.2, and three divide
    // by 1.2 × 1.2 × 1.2 = 1.728.
    EXPECT_NEAR(data.GetAttackSpeed(), 0.6f / 1.728f, 1e-4f);
    data.ResetUpgrades();
    EXPECT_FLOAT_EQ(data.GetDamageValue(), 10.0f);
    EXPECT_FLOAT_EQ(data.GetAttackSpeed(), 0.6f);
}

TEST(PlayerDataTest, PowerUpIdsChangeNoStat) {
    PlayerData data;
    data.ResetUpgrades();
    for (UpgradeID id :
         {UpgradeID::GunPowder, UpgradeID::Slam, UpgradeID::Wolf, UpgradeID::Health}) {
        data.ApplyUpgrade(id);  // Health with no hero in the scene does nothing either
        EXPECT_FLOAT_EQ(data.GetDamageValue(), data.defaultDamageValue);
        EXPECT_FLOAT_EQ(data.GetAttackSpeed(), data.shootInterval);
    }
}

TEST(PlayerDataTest, TheNineAuthoredCharactersRiseWithTheirId) {
    test::SceneFixture f;
    const char* names[] = {"Pistol01",   "Pistol02", "Pistol03", "CrossBow01", "CrossBow02",
                           "CrossBow03", "Mace01",   "Mace02",   "Mace03"};
    const PlayerData* previous = nullptr;
    for (int i = 0; i < 9; ++i) {
        auto* data = f.engine().resources().Load<PlayerData>(std::string("PlayerData/") + names[i]);
        ASSERT_NE(data, nullptr) << names[i];
        // The position in the list is the expected id, so the order of the names matters: 0 to 5
        // are ranged, 6 to 8 melee.
        EXPECT_EQ(data->uniqueID, i);
        EXPECT_EQ(static_cast<int>(data->weaponID), i);
        EXPECT_EQ(data->DefaultWeaponType(), i < 6 ? WeaponType::DoubleRanged : WeaponType::Melee);
        // The first character has nothing to be compared with; from the second on the rise must be
        // strict.
        if (previous) {
            EXPECT_GT(data->price, previous->price) << names[i];
            EXPECT_GT(data->defaultMaxHealth, previous->defaultMaxHealth) << names[i];
            EXPECT_GT(data->defaultDamageValue, previous->defaultDamageValue) << names[i];
        }
        previous = data;
    }
}

TEST(PlayerDataTest, AHealthUpgradeRaisesTheHerosRemainingHealth) {
    test::HeroFixture hero;
    hero.Start();
    hero.brain->currentHealth = 50.0f;
    hero.data().ApplyUpgrade(UpgradeID::Health);
    EXPECT_FLOAT_EQ(hero.brain->currentHealth, 70.0f);  // min(100, 55 + 15)
    hero.brain->currentHealth = 95.0f;
    // The same step from 95 would go past the maximum of 100 and is capped there.
    hero.data().ApplyUpgrade(UpgradeID::Health);
    EXPECT_FLOAT_EQ(hero.brain->currentHealth, 100.0f);
}

}  // namespace
}  // namespace gf
