/*
 * Checks what the character setup does with the saved choice: one model is switched on and its
 * data, anchors and whirlwind parts reach the brain, controller and power. Each test builds a hero
 * with a saved id, adjusts the scene or the store, then calls Start, whose frames do the
 * hand-over, and looks at the result.
 */
#include <gtest/gtest.h>

#include "hero_fixture.h"
#include "powerups/pu_aa_whirl_wind.h"
#include "powerups/pu_whirl_damage_collider.h"

namespace gf {
namespace {

TEST(CharacterSetupTest, TheSavedCharacterAloneIsSwitchedOnAndHandsItsDataOver) {
    test::HeroFixture hero(2);
    hero.Start();
    for (size_t i = 0; i < hero.models.size(); ++i)
        EXPECT_EQ(hero.models[i]->activeSelf(), i == 2) << i;
    Node* selected = hero.models[2];
    EXPECT_EQ(hero.setup->selectedPlayerTransform.get(), selected);
    EXPECT_EQ(hero.controller->playerChild.get(), selected);
    EXPECT_EQ(selected->tag, "Player");
    ASSERT_NE(hero.brain->playerData, nullptr);
    EXPECT_EQ(hero.brain->playerData->uniqueID, 2);
    // CastPoint hangs under Body, which hangs under the model, so two parents up tells whose
    // anchor it is; each model has one of the same name.
    EXPECT_EQ(hero.brain->CastPoint->parent()->parent(), selected);
    EXPECT_EQ(hero.brain->HoldingPoint->name(), "HoldingPoint");
    EXPECT_EQ(hero.brain->WispPoint->name(), "DamageWispPoint");
    EXPECT_EQ(hero.brain->GetPlayerTransform(), selected);
}

TEST(CharacterSetupTest, TheWhirlwindGetsTheWornModelsWhirlPointAndBlade) {
    test::HeroFixture hero(1);
    auto* power = hero.f.Spawn("WhirlWind")->AddComponent<PU_AA_WhirlWind>();
    // Set before Start, since the hand-over happens in the frames that Start runs.
    hero.setup->whirlWindPower = power;
    PU_Whirl_DamageCollider* blades[2] = {};
    for (int i = 0; i < 2; ++i) {
        Node* trail = hero.f.Spawn("WhirlTrail", hero.f.Spawn("Body", hero.models[i]));
        Node* blade = hero.f.Spawn("Blade", trail);
        blade->SetActive(false);  // on only during a spin
        blades[i] = blade->AddComponent<PU_Whirl_DamageCollider>();
    }
    hero.Start();
    EXPECT_EQ(power->localToPlayerWhirlPoint.get(), blades[1]->node()->parent());
    EXPECT_EQ(power->whirlDamageCollider.get(), blades[1]);
}

TEST(CharacterSetupTest, ASavedIdWithNoModelFallsBackToTheFirstAndSavesIt) {
    for (const int saved : {7, -3}) {
        test::HeroFixture hero(0);
        // Written over the 0 given to the constructor, because a negative id there would build no
        // save store. With three models, 7 lies past the end and -3 below the start.
        hero.f.engine().prefs().SetInt(SaveData::CURRENT_EQUIPPED, saved);
        hero.Start();
        EXPECT_TRUE(hero.models[0]->activeSelf()) << saved;
        EXPECT_FALSE(hero.models[1]->activeSelf()) << saved;
        EXPECT_EQ(hero.brain->playerData->uniqueID, 0) << saved;
        EXPECT_EQ(hero.f.engine().prefs().GetInt(SaveData::CURRENT_EQUIPPED), 0) << saved;
    }
}

}  // namespace
}  // namespace gf
