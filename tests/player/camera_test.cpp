/*
 * Checks how the camera answers to fights, stuns, a pause and the joystick. The fixture puts the
 * follow rig and the player's view on one camera node, starts the hero and then the round. Each
 * test changes the hero's state or the stick, lets simulated time pass and reads the offset, field
 * of view and pitch back from the rig.
 */
#include <gtest/gtest.h>

#include "framework/game_events.h"
#include "hero_fixture.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_follow_rig.h"
#include "platform/widgets/joystick.h"
#include "player/player_camera.h"

namespace gf {
namespace {

struct CameraViews : ::testing::Test {
    test::HeroFixture hero;
    GameEvents* events = nullptr;
    CameraFollowRig* rig = nullptr;
    PlayerCamera* view = nullptr;
    Joystick* stick = nullptr;

    void SetUp() override {
        events = hero.f.Spawn("Events")->AddComponent<GameEvents>();
        stick = hero.f.Spawn("Joystick")->AddComponent<Joystick>();
        Node* cam = hero.f.Spawn("Main Camera");
        cam->AddComponent<Camera>();
        rig = cam->AddComponent<CameraFollowRig>();
        rig->followOffset = Vec3(0, 12, -10);
        rig->lookAtTarget = false;
        view = cam->AddComponent<PlayerCamera>();
        view->bendAmount = 2.0f;
        view->bendSpeed = 4.0f;
        hero.Start();
        events->StartRound();
    }
    float Pitch() { return ToEulerDegrees(rig->node()->rotation()).x; }
};

TEST_F(CameraViews, AFightPullsBackAndTiltsDownInHalfASecond) {
    EXPECT_EQ(rig->target.get(), hero.models[0]);
    hero.brain->ChangeTrappedState(true);
    // Just past the half second the change takes, so the exact comparisons below see final values
    // and not a point on the way.
    hero.f.Simulate(0.55f);
    EXPECT_FLOAT_EQ(rig->fieldOfView, 80.0f);
    EXPECT_EQ(rig->followOffset, Vec3(0, 35, -30));
    EXPECT_NEAR(Pitch(), 45.0f, 0.1f);
    EXPECT_FALSE(view->onNormalCamera());
    hero.brain->ChangeTrappedState(false);
    hero.f.Simulate(0.55f);
    EXPECT_FLOAT_EQ(rig->fieldOfView, 70.0f);
    EXPECT_NEAR(Pitch(), 35.0f, 0.1f);
}

TEST_F(CameraViews, AStunInAFightZoomsInAndTheFightViewReturns) {
    hero.brain->ChangeTrappedState(true);
    hero.f.Simulate(0.55f);
    hero.brain->StunPlayer(Vec3(0));
    hero.f.Simulate(0.55f);
    // The height comes from the fixture's offset of 12, giving 7.2, and not from the fight height
    // of 35.
    EXPECT_NEAR(rig->followOffset.y, 0.6f * 12.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rig->fieldOfView, 70.0f);
    // By now 1.85 s have passed since the stun began, 0.6 s past its end, which leaves room for
    // the half-second return.
    hero.f.Simulate(1.3f);  // the stun ends at 1.25 s
    EXPECT_EQ(rig->followOffset, Vec3(0, 35, -30));
    EXPECT_FLOAT_EQ(rig->fieldOfView, 80.0f);
}

TEST_F(CameraViews, ATransitionDuringAPauseStillCompletes) {
    events->ControlPause(true);
    hero.brain->ChangeTrappedState(true);
    hero.f.Simulate(0.6f);
    EXPECT_FLOAT_EQ(rig->fieldOfView, 80.0f);
    EXPECT_NEAR(Pitch(), 45.0f, 0.1f);
}

TEST_F(CameraViews, TheLeanFollowsTheJoystickOutsideFights) {
    stick->SetScriptedAxes(Vec2(1, 0));
    hero.f.Simulate(3.0f);
    // A full push to the right leans the rig by the whole bendAmount of 2.
    EXPECT_NEAR(rig->followOffset.x, 2.0f, 0.01f);
    stick->SetScriptedAxes(Vec2(0, 0));
    hero.f.Simulate(3.0f);
    EXPECT_NEAR(rig->followOffset.x, 0.0f, 0.01f);
}

}  // namespace
}  // namespace gf
