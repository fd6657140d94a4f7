// Stories of the hero in the dev/hero_range scene as the game loads it, driven the way a player
// drives it (a finger dragged on the joystick and lifted), each told twice: with the scene file
// as written and with its top-level nodes built last to first. Nothing may depend on that order.
#include <gtest/gtest.h>

#include "platform/animation/arm_ik.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_follow_rig.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "player/player_brain.h"
#include "player/player_controller.h"
#include "player/player_health_canvas.h"
#include "scene_fixture.h"
#include "weapons/env_interactable_base.h"

namespace gf {
namespace {

EngineSettings RangeSettings(bool reversed) {
    EngineSettings s = test::SceneFixture::Defaults();
    s.fixedFrameTime = 0.02f;
    s.reverseSceneRoots = reversed;
    return s;
}

class HeroRange : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.engine().LoadSceneNow("dev/hero_range"));
        f.Frames(5);
        brain = PlayerBrain::Existing();
        ASSERT_NE(brain, nullptr);
    }

    Node* Body() const { return brain->GetPlayerTransform(); }
    InputState& Input() { return f.engine().GetSystem<InputSystem>()->state(); }
    /// A point of the screen as fractions (0..1, y down), in pixels.
    Vec2 Pixel(Vec2 fraction) { return f.engine().screenSize() * fraction; }

    /// A finger goes down on the joystick's zone and drags by `offset` (fractions of the screen).
    void Drag(Vec2 offset) {
        Input().PushPointerDown(Pixel(kFingerDown));
        f.Frames(1);
        Input().PushPointerMove(Pixel(kFingerDown + offset));
        f.Frames(1);
    }
    void Lift(Vec2 offset) {
        Input().PushPointerUp(Pixel(kFingerDown + offset));
        f.Frames(1);
    }

    /// Runs onto the crate east of the start and takes it in hand; the finger stays down.
    void PickUpTheCrate() {
        Node* crate = f.scene().FindPath("Throwables/Crate");
        ASSERT_NE(crate, nullptr);
        crate_ = crate->GetComponent<EnvInteractableBase>();
        Drag(kTowardTheCrate);
        f.Simulate(1.5f);
        ASSERT_EQ(brain->GetCurrentWeaponType(), WeaponType::Interactable);
        ASSERT_EQ(crate->parent(), brain->HoldingPoint.get());
    }
    EnvInteractableBase* Crate() const { return crate_.get(); }

    /// The finger slides back to where it went down, then leaves: a throw with no jump.
    void LiftAtRest() {
        Input().PushPointerMove(Pixel(kFingerDown));
        f.Frames(1);
        Lift(Vec2(0.0f));
    }

    void ExpectTheCrateThrownAndTheGunsBack() {
        f.Simulate(1.5f);
        EXPECT_EQ(Crate()->throws, 1);
        EXPECT_EQ(Crate()->node()->parent(), nullptr);
        EXPECT_EQ(brain->GetCurrentWeaponType(), WeaponType::DoubleRanged);
        EXPECT_FALSE(brain->castingSpecial);
    }

    static constexpr Vec2 kFingerDown{0.5f, 0.8f};
    static constexpr Vec2 kRight{0.25f, 0.0f};  // well past a full deflection
    /// Toward the crate at (2.5, -3) from the start, past the joystick's reach.
    static constexpr Vec2 kTowardTheCrate{0.6402f * 150.0f / 540.0f, 0.7682f * 150.0f / 960.0f};

    test::SceneFixture f{RangeSettings(GetParam())};
    PlayerBrain* brain = nullptr;
    Handle<EnvInteractableBase> crate_;
};

TEST_P(HeroRange, TheCameraAndTheHealthBarFollowTheWornModel) {
    Node* camera = Camera::main()->node();
    auto* rig = camera->GetComponent<CameraFollowRig>();
    auto* bar = PlayerHealthCanvas::Existing();
    ASSERT_NE(bar, nullptr);
    const Vec3 barOffset = bar->node()->position() - Body()->position();
    const Vec3 start = Body()->position();
    Drag(kRight);
    f.Simulate(3.0f);
    ASSERT_GT(Body()->position().x - start.x, 5.0f);  // he did run
    EXPECT_EQ(rig->target.get(), Body());
    const Vec3 onScreen = Camera::main()->WorldToViewportPoint(Body()->position());
    EXPECT_GT(onScreen.x, 0.2f);
    EXPECT_LT(onScreen.x, 0.8f);
    EXPECT_GT(onScreen.z, 0.0f);
    EXPECT_LT(glm::length(bar->node()->position() - Body()->position() - barOffset), 1e-3f);
    Lift(kRight);
}

TEST_P(HeroRange, LiftingTheFingerAfterAFullDragJumpsAlongTheDrag) {
    const Vec2 down{0.0f, 0.15f};  // down the screen: the hero runs toward the camera (-z)
    Drag(down);
    f.Frames(10);
    const Vec3 before = Body()->position();
    Lift(down);
    EXPECT_TRUE(brain->releaseJumping);
    f.Simulate(0.1f);
    // A dash along the drag: the stick is back in the centre, only the jump moves him.
    const Vec3 moved = Body()->position() - before;
    EXPECT_LT(moved.z, 0.0f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
    f.Simulate(1.0f);
    EXPECT_FALSE(brain->releaseJumping);
}

TEST_P(HeroRange, AGentleDragLiftedDoesNotJump) {
    const Vec2 gentle{0.0f, 0.5f * 75.0f / 960.0f};  // half the joystick's reach
    Drag(gentle);
    f.Frames(10);
    Lift(gentle);
    EXPECT_FALSE(brain->releaseJumping);
    EXPECT_FALSE(brain->castingSpecial);
}

TEST_P(HeroRange, TheHeroRunsAndIsPushedWhileCarryingAnObject) {
    ASSERT_NO_FATAL_FAILURE(PickUpTheCrate());
    Input().PushPointerMove(Pixel(kFingerDown + kRight));
    f.Frames(1);
    const Vec3 before = Body()->position();
    f.Simulate(1.0f);
    EXPECT_GT(Body()->position().x - before.x, 1.0f);
    // A grab from in front throws him back, crate and all.
    const Vec3 grabbed = Body()->position();
    brain->StunPlayer(grabbed + Vec3(0, 0, 1));
    f.Simulate(0.5f);
    EXPECT_LT(Body()->position().z - grabbed.z, -0.1f);
}

TEST_P(HeroRange, AGrabDuringTheReleaseJumpEndsItAndTheStickSteersAgain) {
    const Vec2 down{0.0f, 0.15f};
    Drag(down);
    f.Frames(10);
    Lift(down);
    ASSERT_TRUE(brain->releaseJumping);
    f.Frames(3);
    brain->StunPlayer(Body()->position() + Vec3(1, 0, 0));
    EXPECT_FALSE(brain->releaseJumping);
    f.Simulate(1.5f);  // the stun lasts 1.25 s
    ASSERT_FALSE(brain->isStunned);
    EXPECT_FALSE(brain->castingSpecial);
    const Vec3 before = Body()->position();
    Drag(-kRight);
    f.Simulate(1.0f);
    const Vec3 moved = Body()->position() - before;
    EXPECT_LT(moved.x, -1.0f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    Lift(-kRight);
}

// Whatever cuts into the carry (a grab, a death and revive, the release jump of the same lift, a
// grab in the middle of the throw), the hero recovers: the crate leaves his hand at the next
// throw and the guns come back.
TEST_P(HeroRange, AGrabWhileCarryingEndsInTheHoldPoseAndTheNextLiftThrows) {
    ASSERT_NO_FATAL_FAILURE(PickUpTheCrate());
    brain->StunPlayer(Body()->position() + Vec3(1, 0, 0));
    f.Simulate(1.5f);
    LiftAtRest();
    ExpectTheCrateThrownAndTheGunsBack();
}

TEST_P(HeroRange, ARevivedCarrierIsBackInTheHoldPoseAndTheNextLiftThrows) {
    ASSERT_NO_FATAL_FAILURE(PickUpTheCrate());
    brain->TakeDamage(1e6f, Vec3(0));
    f.Simulate(1.5f);
    brain->Revive();
    f.Simulate(1.0f);
    EXPECT_FALSE(Body()->GetComponent<ArmIK>()->ikActive);  // the hands hold the crate
    LiftAtRest();
    ExpectTheCrateThrownAndTheGunsBack();
}

TEST_P(HeroRange, ALiftThatJumpsWhileCarryingThrowsOnLanding) {
    ASSERT_NO_FATAL_FAILURE(PickUpTheCrate());
    Lift(kTowardTheCrate);
    EXPECT_TRUE(brain->releaseJumping);
    ExpectTheCrateThrownAndTheGunsBack();
}

TEST_P(HeroRange, AGrabBeforeTheThrowReleasesStillThrows) {
    ASSERT_NO_FATAL_FAILURE(PickUpTheCrate());
    LiftAtRest();
    f.Frames(2);  // in the throw, well before the release
    ASSERT_EQ(Crate()->throws, 0);
    brain->StunPlayer(Body()->position() + Vec3(1, 0, 0));
    ExpectTheCrateThrownAndTheGunsBack();
}

// The same drag in both orders of the file leaves the camera in the same place: its lean reads
// the move direction of the same frame whether the camera comes before the hero or after.
TEST(HeroRangeOrders, TheCameraLeansAndFollowsAlikeInBothOrders) {
    Vec3 offsets[2], positions[2];
    for (int reversed = 0; reversed < 2; ++reversed) {
        test::SceneFixture f(RangeSettings(reversed == 1));
        ASSERT_TRUE(f.engine().LoadSceneNow("dev/hero_range"));
        f.Frames(5);
        InputState& input = f.engine().GetSystem<InputSystem>()->state();
        const Vec2 screen = f.engine().screenSize();
        input.PushPointerDown(screen * Vec2(0.5f, 0.8f));
        f.Frames(1);
        input.PushPointerMove(screen * Vec2(0.75f, 0.8f));
        f.Simulate(0.5f);
        auto* rig = Camera::main()->node()->GetComponent<CameraFollowRig>();
        offsets[reversed] = rig->followOffset;
        positions[reversed] = rig->node()->position();
    }
    EXPECT_GT(offsets[0].x, 0.1f);  // leaning right with the stick
    EXPECT_EQ(offsets[0], offsets[1]);
    EXPECT_EQ(positions[0], positions[1]);
}

INSTANTIATE_TEST_SUITE_P(BothRootOrders, HeroRange, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Reversed" : "AsWritten";
                         });

}  // namespace
}  // namespace gf
