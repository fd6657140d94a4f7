/*
 * Checks that the health bar eases toward the hero's health, hides and returns with death and
 * revival, and moves with his body. The fixture lays a ground, builds the bar while it is switched
 * off and then starts the hero and the round. Damage reaches the bar through the brain, though one
 * test also calls ChangeHealth directly for odd values. A last test, apart from the bar, covers
 * the ragdoll.
 */
#include <gtest/gtest.h>

#include "framework/game_events.h"
#include "hero_fixture.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/rigidbody.h"
#include "platform/widgets/image.h"
#include "platform/widgets/joystick.h"
#include "player/player_health_canvas.h"

namespace gf {
namespace {

struct HealthBar : ::testing::Test {
    test::HeroFixture hero;
    GameEvents* events = nullptr;
    PlayerHealthCanvas* canvas = nullptr;
    Image* fill = nullptr;
    Joystick* stick = nullptr;

    void SetUp() override {
        Node* ground = hero.f.Spawn("Ground");
        ground->layer = hero.f.engine().layers().NameToLayer("Ground");
        // The box is 1 high and centred at -0.5, so its top lies at height 0.
        ground->SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->size = Vec3(100, 1, 100);
        events = hero.f.Spawn("Events")->AddComponent<GameEvents>();
        stick = hero.f.Spawn("Joystick")->AddComponent<Joystick>();
        Node* bar = hero.f.Spawn("HealthBar");
        bar->SetActive(false);  // fields set before creation, as content does
        bar->SetPosition(Vec3(0, 2.4f, 0));
        fill = hero.f.Spawn("Fill", bar)->AddComponent<Image>();
        fill->fillMethod = FillMethod::Horizontal;
        // Anything but full, so that the check for 1 after activation proves the bar filled
        // itself.
        fill->fillAmount = 0.3f;
        canvas = bar->AddComponent<PlayerHealthCanvas>();
        canvas->healthBarImg = fill;
        bar->SetActive(true);
        EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
        hero.Start();
        events->StartRound();
    }
};

TEST_F(HealthBar, DamageEasesTheFillInAFifthOfASecondEvenWhilePaused) {
    hero.brain->TakeDamage(40.0f, Vec3(0));
    hero.f.Frames(3);
    // Three frames are less than the fifth of a second the ease takes, so the pause below falls in
    // the middle of it.
    EXPECT_GT(fill->fillAmount, 0.6f);  // on its way from 1 to 0.6
    events->ControlPause(true);
    hero.f.Simulate(0.3f);
    EXPECT_NEAR(fill->fillAmount, 0.6f, 0.02f);
    hero.brain->currentHealth = -30.0f;  // past death the bar shows empty, never negative
    // The ratio would be -30 / 100 = -0.3, and the fill has to stop at 0.
    canvas->ChangeHealth(100.0f, -30.0f);
    hero.f.Simulate(0.3f);
    EXPECT_NEAR(fill->fillAmount, 0.0f, 0.02f);
    canvas->ChangeHealth(0.0f, 10.0f);  // no maximum: empty, no division
    hero.f.Simulate(0.3f);
    EXPECT_NEAR(fill->fillAmount, 0.0f, 0.02f);
}

TEST_F(HealthBar, TheBarHidesAtTheEndOfTheRoundAndComesBackOnRevive) {
    hero.brain->TakeDamage(1000.0f, Vec3(0));
    // No frame runs between the blow and this check, so the bar must hide within the TakeDamage
    // call; Revive below must likewise show it at once.
    EXPECT_FALSE(canvas->node()->activeSelf());
    hero.brain->Revive();
    EXPECT_TRUE(canvas->node()->activeSelf());
    hero.f.Simulate(0.3f);
    EXPECT_NEAR(fill->fillAmount, 1.0f, 0.02f);
}

TEST_F(HealthBar, TheBarFloatsWithTheHero) {
    stick->SetScriptedAxes(Vec2(1, 0));
    hero.f.Simulate(1.0f);
    const Vec3 body = hero.models[0]->position();
    EXPECT_GT(body.x, 2.0f);
    EXPECT_NEAR(canvas->node()->position().x, body.x, 1e-4f);
    EXPECT_NEAR(canvas->node()->position().y, 2.4f, 1e-4f);
}

TEST(Ragdoll, TheRagdollBodiesArePassive) {
    test::SceneFixture f;
    Node* model = f.Spawn("Model");
    model->SetActive(false);
    auto* body = f.Spawn("Limb", model)->AddComponent<Rigidbody>();
    // The list is filled while the model is off, so the parts are known when activation makes them
    // kinematic.
    model->AddComponent<PlayerRagdoll>()->ragdollParts = {body};
    model->SetActive(true);
    EXPECT_TRUE(body->isKinematic);
}

}  // namespace
}  // namespace gf
