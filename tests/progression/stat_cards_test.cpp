// A stat card taken in a level changes the hero's own figures by the stat upgrade's formula, on
// what he has now: the bullets and the shooting loop read them from the hero.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "player/player_brain.h"
#include "player/player_data.h"
#include "progression/upgrade_handler.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(StatCards, ATakenStatCardChangesTheHerosFiguresByItsFormula) {
    struct Case {
        const char* what;
        std::vector<UpgradeID> picks;
        float healthBefore;              // a share of the base maximum
        float damage, interval, health;  // shares of the base values afterwards
    };
    const Case cases[] = {
        {"two damage cards", {UpgradeID::Damage, UpgradeID::Damage}, 1.0f, 1.44f, 1.0f, 1.0f},
        {"three attack-speed cards",
         {UpgradeID::AttackSpeed, UpgradeID::AttackSpeed, UpgradeID::AttackSpeed},
         1.0f,
         1.0f,
         1.0f / 1.728f,
         1.0f},
        {"a health card at half health", {UpgradeID::Health}, 0.5f, 1.0f, 1.0f, 0.7f},
        {"a health card near full health", {UpgradeID::Health}, 0.95f, 1.0f, 1.0f, 1.0f},
        {"a power-up card", {UpgradeID::Slam}, 0.8f, 1.0f, 1.0f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SceneFixture f;
        ASSERT_TRUE(f.engine().LoadSceneNow("levels/level1"));
        f.Frames(3);
        PlayerBrain* hero = PlayerBrain::Existing();
        UpgradeHandler* upgrades = UpgradeHandler::Existing();
        ASSERT_TRUE(hero && hero->playerData && upgrades);
        const PlayerData& data = *hero->playerData;
        hero->currentHealth = c.healthBefore * data.defaultMaxHealth;
        for (UpgradeID id : c.picks) upgrades->OnUpgradeSelectedByPlayer(id);
        EXPECT_NEAR(hero->GetDamage(), c.damage * data.defaultDamageValue, 1e-3f);
        EXPECT_NEAR(hero->GetShootingInterval(), c.interval * data.shootInterval, 1e-4f);
        EXPECT_NEAR(hero->currentHealth, c.health * data.defaultMaxHealth, 1e-3f);
    }
}

}  // namespace
}  // namespace gf
