// Each power-up's upgrade step, compounding over picks, with counts rounded up in single
// precision; readiness from creation and after a reset.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "powerups/pu_aa_blackhole.h"
#include "powerups/pu_aa_damage_return.h"
#include "powerups/pu_aa_damage_wisp.h"
#include "powerups/pu_aa_gun_powder.h"
#include "powerups/pu_aa_hand_of_god.h"
#include "powerups/pu_aa_slam.h"
#include "powerups/pu_aa_whirl_wind.h"
#include "powerups/pu_ally_summon.h"
#include "powerups/pu_whirl_damage_collider.h"
#include "scene_fixture.h"

namespace gf {
namespace {

// One row of the table behind the tests. A row works on a single object: make creates it, values
// reads it back, and the two vectors hold what is expected after one and two steps from the
// authored start.
struct StepCase {
    std::string name;
    /// Adds the power-up to `node` and authors its starting values.
    std::function<PU_Base*(Node*)> make;
    /// Its upgradeable values, in the order of the expectations.
    std::function<std::vector<float>(PU_Base*)> values;
    std::vector<float> afterOne;
    std::vector<float> afterTwo;
    // Rows that leave this out expect false; the black hole and the damage return set it.
    bool canRecharge = false;
};

// An unchecked downcast: T must be the type the same row created or a base of it, as PU_AllySummon
// is for the wolf and the ghost. With another type the behaviour is undefined.
template <class T>
T& As(PU_Base* p) {
    return *static_cast<T*>(p);
}

// Rows set the upgradeable fields they read back, so the expected numbers do not depend on the
// classes' defaults. The usual factor is 1.2; the gun powder's charges and the wisp ring's life
// take 1.1, and the wisp count goes up by one.
std::vector<StepCase> StepCases() {
    return {
        {"GunPowder",
         [](Node* n) {
             auto* p = n->AddComponent<PU_AA_GunPowder>();
             p->smallProjectileCount = 10;
             p->hitRadius = 2.0f;
             p->eachProjectileDamage = 10.0f;
             return p;
         },
         [](PU_Base* b) {
             auto& p = As<PU_AA_GunPowder>(b);
             return std::vector<float>{float(p.smallProjectileCount), p.hitRadius,
                                       p.eachProjectileDamage};
         },
         // Charges by 1.1 rounded up: 10 -> 11 -> 13 (12.1 rounds up).
         {11, 2.4f, 12.0f},
         {13, 2.88f, 14.4f}},
        {"GunPowder from 20",
         [](Node* n) {
             auto* p = n->AddComponent<PU_AA_GunPowder>();
             // 20 × 1.1 has to stay 22. In double precision the float factor gives a hair over 22,
             // which would round up to 23. The second step is 24.2 and so becomes 25.
             p->smallProjectileCount = 20;
             return p;
         },
         [](PU_Base* b) {
             return std::vector<float>{float(As<PU_AA_GunPowder>(b).smallProjectileCount)};
         },
         {22},
         {25}},
        {"HandOfGod",
         [](Node* n) {
             auto* p = n->AddComponent<PU_AA_HandOfGod>();
             // Plain values are not rounded: 4 × 1.2 = 4.8, then 4.8 × 1.2 = 5.76.
             p->radius = 4.0f;
             p->damage = 50.0f;
             return p;
         },
         [](PU_Base* b) {
             auto& p = As<PU_AA_HandOfGod>(b);
             return std::vector<float>{p.radius, p.damage};
         },
         {4.8f, 60.0f},
         {5.76f, 72.0f}},
        {"Slam",
         [](Node* n) {
             auto* p = n->AddComponent<PU_AA_Slam>();
             p->hitRadius = 3.0f;
             p->damage = 25.0f;
             return p;
         },
         // The strike's scale and damage are what the slam hands to the effects manager.
         [](PU_Base* b) {
             // The radius shows up as x and z of the hit scale: 3 × 1.2 = 3.6. Reading through the
             // base class's getters checks that the upgrade reaches what they return and not just
             // the fields.
             return std::vector<float>{b->GetHitScale().x, b->GetHitScale().z,
                                       b->GetDirectDamage()};
         },
         {3.6f, 3.6f, 30.0f},
         {4.32f, 4.32f, 36.0f}},
        {"Blackhole",
         [](Node* n) {
             auto* p = n->AddComponent<PU_AA_Blackhole>();
             // Radius and duration both take 1.2, so a step widens the hole and also lengthens its
             // life from 4 to 4.8.
             p->radius = 2.5f;
             p->duration = 4.0f;
             return p;
         },
         [](PU_Base* b) {
             auto& p = As<PU_AA_Blackhole>(b);
             return std::vector<float>{p.radius, p.duration};
         },
         {3.0f, 4.8f},
         {3.6f, 5.76f},
         true},
        {"WhirlWind",
         [](Node* n) {
             auto* p = n->AddComponent<PU_AA_WhirlWind>();
             // These are the whirlwind's own fields; the blade receives them at a cast, which has
             // a separate test below.
             p->damage = 15.0f;
             p->radius = 1.5f;
             return p;
         },
         [](PU_Base* b) {
             auto& p = As<PU_AA_WhirlWind>(b);
             return std::vector<float>{p.damage, p.radius};
         },
         {18.0f, 1.8f},
         {21.6f, 2.16f}},
        {"DamageReturn",
         [](Node* n) {
             auto* p = n->AddComponent<PU_AA_DamageReturn>();
             p->explosionRadius = 3.0f;
             p->damage = 30.0f;
             // The hit count grows with the strength, so a stronger explosion also takes more hits
             // to set off. The rounded count is what is stored: the second step starts from 4, not
             // from 3.6.
             p->hitsToExplode = 3;
             return p;
         },
         [](PU_Base* b) {
             auto& p = As<PU_AA_DamageReturn>(b);
             return std::vector<float>{p.explosionRadius, p.damage, float(p.hitsToExplode)};
         },
         // Hits by 1.2 rounded up: 3 -> 4 (3.6) -> 5 (4.8).
         {3.6f, 36.0f, 4},
         {4.32f, 43.2f, 5},
         true},
        {"DamageReturn from 5 hits",
         [](Node* n) {
             auto* p = n->AddComponent<PU_AA_DamageReturn>();
             p->hitsToExplode = 5;
             return p;
         },
         // 5 × 1.2f is exactly 6 in single precision (a hair above in double): 5 -> 6 -> 8.
         [](PU_Base* b) {
             return std::vector<float>{float(As<PU_AA_DamageReturn>(b).hitsToExplode)};
         },
         {6},
         {8},
         true},
        {"DamageWisp",
         [](Node* n) {
             auto* p = n->AddComponent<PU_AA_DamageWisp>();
             p->damage = 10.0f;
             p->size = 1.0f;
             p->duration = 5.0f;
             // Three rules meet in this row: damage and size go by 1.2, the duration by 1.1 from 5
             // to 5.5 and 6.05, and the count by addition from 3 to 4 and 5.
             p->count = 3;
             return p;
         },
         [](PU_Base* b) {
             auto& p = As<PU_AA_DamageWisp>(b);
             return std::vector<float>{p.damage, p.size, p.duration, float(p.count)};
         },
         // The ring's life by 1.1, one more wisp a step.
         {12.0f, 1.2f, 5.5f, 4},
         {14.4f, 1.44f, 6.05f, 5}},
        {"Wolf",
         [](Node* n) {
             auto* p = n->AddComponent<PU_AA_Wolf>();
             p->allyHealth = 100.0f;
             p->allyDamage = 10.0f;
             return p;
         },
         [](PU_Base* b) {
             auto& p = As<PU_AllySummon>(b);
             return std::vector<float>{p.allyHealth, p.allyDamage};
         },
         {120.0f, 12.0f},
         {144.0f, 14.4f}},
        {"Ghost",
         [](Node* n) {
             auto* p = n->AddComponent<PU_AA_Ghost>();
             p->allyHealth = 50.0f;
             p->allyDamage = 5.0f;
             return p;
         },
         [](PU_Base* b) {
             auto& p = As<PU_AllySummon>(b);
             return std::vector<float>{p.allyHealth, p.allyDamage};
         },
         {60.0f, 6.0f},
         {72.0f, 7.2f}},
    };
}

void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected,
                  const std::string& what) {
    // ASSERT leaves this helper when the sizes differ, before the loop could read past the shorter
    // vector. It does not end the calling test, which goes on with its next check.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << what << " value " << i;
}

TEST(PowerUpUpgrade, EachStepMultipliesByItsFactorAndCompounds) {
    test::SceneFixture f;
    for (const StepCase& c : StepCases()) {
        // The rows share one scene but get a node each, so the two gun powders stand side by side
        // and must not share values.
        PU_Base* power = c.make(f.Spawn(c.name));
        // Despite its name the step raises most values by 1.2, as the table shows.
        power->UpgradeTenPercent();
        ExpectValues(c.values(power), c.afterOne, c.name + ", one step");
        // Called on the same object with no reset in between, so afterTwo tests compounding: 1.2 ×
        // 1.2 = 1.44 rather than 1.4.
        power->UpgradeTenPercent();
        ExpectValues(c.values(power), c.afterTwo, c.name + ", two steps");
    }
}

TEST(PowerUpUpgrade, ReadyFromCreationAndAgainAfterAReset) {
    test::SceneFixture f;
    for (const StepCase& c : StepCases()) {
        PU_Base* power = c.make(f.Spawn(c.name));
        // No frame has run and no setup call was made, so readiness has to come from creation
        // itself.
        EXPECT_TRUE(power->isReady()) << c.name;
        EXPECT_EQ(power->CanRecharge, c.canRecharge) << c.name;
        // Marks the power-up as spent first. Without this the check after the reset would pass
        // even if the reset did nothing.
        power->setIsReady(false);
        power->ResetPowerUp();
        // The black hole's reset ends nothing: it needs none, being castable while spent.
        const bool castable = power->isReady() || power->CanRecharge;
        EXPECT_TRUE(castable) << c.name;
    }
}

TEST(PowerUpUpgrade, TheWhirlwindTakesItsUpgradeIntoTheBladeAtTheNextCast) {
    test::SceneFixture f;
    Node* point = f.Spawn("WhirlTrail");
    // Three different, nonzero coordinates show which of them the cast overwrites.
    point->SetLocalPosition(Vec3(0.3f, 0.8f, 1.0f));
    auto* blade = f.Spawn("Blade", point)->AddComponent<PU_Whirl_DamageCollider>();
    auto* whirl = f.Spawn("WhirlWind")->AddComponent<PU_AA_WhirlWind>();
    whirl->localToPlayerWhirlPoint = point;
    whirl->whirlDamageCollider = blade;
    whirl->damage = 10.0f;
    whirl->radius = 2.0f;

    // This changes the whirlwind's own fields alone: damage from 10 to 12 and radius from 2 to
    // 2.4.
    whirl->UpgradeTenPercent();
    EXPECT_FLOAT_EQ(blade->currentDamage, 0.0f) << "nothing reaches the blade before a cast";
    // Hands the current values on: the damage goes to the blade and the radius to the local z of
    // the point that carries the blade as its child. The point's x and y must be kept, or the
    // blade would lose its authored side offset and height.
    whirl->GetCurrentUpgrade();
    EXPECT_FLOAT_EQ(blade->currentDamage, 12.0f);
    EXPECT_FLOAT_EQ(point->localPosition().z, 2.4f);
    EXPECT_FLOAT_EQ(point->localPosition().x, 0.3f);
    EXPECT_FLOAT_EQ(point->localPosition().y, 0.8f);
}

}  // namespace
}  // namespace gf
