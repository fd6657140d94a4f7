// The pool: upgrade ids to power-ups and their instances, and the second pick of an owned
// power-up strengthening the right one.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "powerups/pu_aa_blackhole.h"
#include "powerups/pu_aa_damage_return.h"
#include "powerups/pu_aa_damage_wisp.h"
#include "powerups/pu_aa_gun_powder.h"
#include "powerups/pu_aa_hand_of_god.h"
#include "powerups/pu_aa_slam.h"
#include "powerups/pu_aa_whirl_wind.h"
#include "powerups/pu_ally_summon.h"
#include "powerups/pu_pool.h"
#include "progression/upgrade_handler.h"
#include "scene_fixture.h"

namespace gf {
namespace {

using PowerUp = PowerUpType::PowerUp;

// The level's systems as content builds them: the pool named first, its power-ups after it,
// the whirlwind elsewhere (in the hero), not named by the pool.
struct PoolFixture {
    test::SceneFixture f;
    PU_Pool* pool = nullptr;
    UpgradeHandler* handler = nullptr;
    PU_AA_Slam* slam = nullptr;
    PU_AA_WhirlWind* whirl = nullptr;

    // Without the wolf its field stays null while the rest of the pool is complete, which sets up
    // the case of a missing power-up.
    explicit PoolFixture(bool withWolf = true) {
        handler = f.Spawn("Managers")->AddComponent<UpgradeHandler>();
        Node* systems = f.Spawn("PowerUps");
        // Inactive while it is being built, so that the pool and its power-ups wake with the
        // pool's fields already filled.
        systems->SetActive(false);
        pool = systems->AddComponent<PU_Pool>();
        pool->GunPowder = f.Spawn("GunPowder", systems)->AddComponent<PU_AA_GunPowder>();
        pool->HandOfGod = f.Spawn("HandOfGod", systems)->AddComponent<PU_AA_HandOfGod>();
        pool->Slam = slam = f.Spawn("Slam", systems)->AddComponent<PU_AA_Slam>();
        pool->Blackhole = f.Spawn("Blackhole", systems)->AddComponent<PU_AA_Blackhole>();
        pool->DamageReturn = f.Spawn("DamageReturn", systems)->AddComponent<PU_AA_DamageReturn>();
        pool->DamageWisp = f.Spawn("DamageWisp", systems)->AddComponent<PU_AA_DamageWisp>();
        if (withWolf) pool->Wolf = f.Spawn("Wolf", systems)->AddComponent<PU_AA_Wolf>();
        pool->Ghost = f.Spawn("Ghost", systems)->AddComponent<PU_AA_Ghost>();
        systems->SetActive(true);
        // Created after the pool is active and not assigned to it, so the pool has to find this
        // one in the scene.
        whirl = f.Spawn("Hero")->AddComponent<PU_AA_WhirlWind>();
        f.Frames(1);
    }
};

TEST(PowerUpPool, MapsEachPowerUpUpgradeToItsPowerUpAndItsInstance) {
    PoolFixture w;
    struct Row {
        UpgradeID upgrade;
        PowerUp power;
    };
    for (Row row :
         {Row{UpgradeID::GunPowder, PowerUp::GunPowder},
          Row{UpgradeID::HandOfGod, PowerUp::HandOfGod}, Row{UpgradeID::Slam, PowerUp::Slam},
          Row{UpgradeID::Blackhole, PowerUp::Blackhole},
          Row{UpgradeID::WhirlWind, PowerUp::WhirlWind},
          Row{UpgradeID::DamageReturn, PowerUp::DamageReturn},
          Row{UpgradeID::DamageWisp, PowerUp::DamageWisp},
          // The allies' numbers differ between the two enumerations.
          Row{UpgradeID::Ghost, PowerUp::Ghost}, Row{UpgradeID::Wolf, PowerUp::Wolf}}) {
        // Kept as a number so that a failure message can name the upgrade whose row went wrong.
        const int id = static_cast<int>(row.upgrade);
        EXPECT_EQ(w.pool->GetPowerUp(row.upgrade), row.power) << id;
        PU_Base* instance = w.pool->RequestPower(row.power);
        ASSERT_NE(instance, nullptr) << id;
        // The lookup by upgrade and the stored dictionary must give the same instance as the
        // request by power-up. Otherwise a strengthening could land on an object other than the
        // one requested.
        EXPECT_EQ(w.pool->FindPowerUp(row.upgrade), instance) << id;
        EXPECT_EQ(w.pool->idToPowerDictionary.at(row.power).get(), instance) << id;
    }
    EXPECT_EQ(w.pool->RequestPower(PowerUp::Slam), w.slam);
    EXPECT_EQ(w.pool->RequestPower(PowerUp::WhirlWind), w.whirl)
        << "the unnamed whirlwind is the scene's one";
    // Nine entries, as many as the rows above, so the stat upgrades have none of their own and are
    // answered with None.
    EXPECT_EQ(w.pool->upgradeToPowerUpDictionary.size(), 9u);
    EXPECT_EQ(w.pool->RequestPower(PowerUp::None), nullptr);
    for (UpgradeID stat : {UpgradeID::AttackSpeed, UpgradeID::Health, UpgradeID::Damage})
        EXPECT_EQ(w.pool->GetPowerUp(stat), PowerUp::None);
}

TEST(PowerUpPool, ASecondPickStrengthensOnlyThatPowerUp) {
    PoolFixture w;
    auto* gunPowder = static_cast<PU_AA_GunPowder*>(w.pool->RequestPower(PowerUp::GunPowder));
    // Read before the first event, since the expectations are relative to whatever values the
    // power-ups start with.
    const float slamDamage = w.slam->damage;
    const int charges = gunPowder->smallProjectileCount;
    const float whirlRadius = w.whirl->radius;

    // Raised by hand in place of a real second pick. The pool hears the event, finds the instance
    // for the upgrade and lets it take one step; the gun powder's charges show that a neighbour is
    // left alone.
    w.handler->onPowerUpStrengthened.Raise(UpgradeID::Slam);
    EXPECT_FLOAT_EQ(w.slam->damage, slamDamage * 1.2f);
    EXPECT_EQ(gunPowder->smallProjectileCount, charges);
    w.handler->onPowerUpStrengthened.Raise(UpgradeID::WhirlWind);
    EXPECT_FLOAT_EQ(w.whirl->radius, whirlRadius * 1.2f);
    // Still one step and not 1.2 × 1.2 = 1.44: the whirlwind's event did not strengthen the slam
    // again.
    EXPECT_FLOAT_EQ(w.slam->damage, slamDamage * 1.2f);
}

TEST(PowerUpPool, AMissingPowerUpIsNamedInTheLogAndNothingIsStrengthened) {
    PoolFixture w(/*withWolf=*/false);
    // Emptied after the fixture is built, so that the count below covers the event alone and not
    // messages from the setup.
    log::ClearCaptured();
    // The wolf is known as an upgrade but has no instance, so the pool can only report it.
    w.handler->onPowerUpStrengthened.Raise(UpgradeID::Wolf);
    ASSERT_EQ(log::RecentErrors().size(), 1u);
    EXPECT_NE(log::RecentErrors().back().find("Wolf"), std::string::npos)
        << log::RecentErrors().back();
    // A stat upgrade has no power-up to find either: the lookup gives null and logs the upgrade's
    // name, which callers must expect when they pass one.
    EXPECT_EQ(w.pool->FindPowerUp(UpgradeID::Health), nullptr);
    EXPECT_NE(log::RecentErrors().back().find("Health"), std::string::npos)
        << log::RecentErrors().back();
}

}  // namespace
}  // namespace gf
