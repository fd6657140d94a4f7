// The camera as the game uses it: projecting points to the screen, the follow rig, and shake.
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/camera/camera_follow_rig.h"
#include "platform/camera/camera_impulse.h"
#include "platform/camera/camera_system.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(CameraProjection, PointStraightAheadLandsAtTheScreenCentre) {
    test::SceneFixture f;
    Node* n = f.Spawn("Main Camera");
    auto* cam = n->AddComponent<Camera>();
    // Position and Euler angles for each pose: the identity, a pitched and yawed view, and one
    // that adds roll.
    const Vec3 poses[][2] = {
        {{0, 0, 0}, {0, 0, 0}}, {{3, 12, -9}, {35, 20, 0}}, {{-5, 1, 4}, {-10, 200, 15}}};
    for (const auto& pose : poses) {
        n->SetPosition(pose[0]);
        n->SetRotation(EulerDegrees(pose[1]));
        const Vec3 ahead = n->position() + n->forward() * 7.5f;
        const Vec3 s = cam->WorldToScreenPoint(ahead);
        EXPECT_NEAR(s.x, f.engine().screenSize().x * 0.5f, 1e-3f);
        EXPECT_NEAR(s.y, f.engine().screenSize().y * 0.5f, 1e-3f);
        // The z of a screen point is its distance in front of the camera, in world units.
        EXPECT_NEAR(s.z, 7.5f, 1e-4f);
        const Vec3 right = cam->WorldToViewportPoint(ahead + n->right());
        EXPECT_GT(right.x, 0.5f) << "+x is to the right on screen";
    }
}

// Members are initialised in declaration order after the base, so the scene exists before Spawn
// and camNode before cam. Reordering them would break construction.
struct Rig : test::SceneFixture {
    Node* hero = Spawn("Hero");
    Node* camNode = Spawn("Main Camera");
    Camera* cam = camNode->AddComponent<Camera>();
    CameraFollowRig* rig = nullptr;
    Rig() {
        rig = camNode->AddComponent<CameraFollowRig>();
        rig->target = hero;
        rig->followOffset = {0, 8, -10};
        rig->fieldOfView = 55.0f;
        rig->damping = 0.25f;
        // Comes last because it places the camera from the target and offset set above, with no
        // damping.
        rig->Snap();
    }
};

TEST(CameraRig, FollowsWithDampingAndLooksAtTheTarget) {
    Rig r;
    r.Frames(1);
    EXPECT_NEAR(glm::distance(r.camNode->position(), Vec3(0, 8, -10)), 0.0f, 1e-4f);
    EXPECT_EQ(r.cam->fieldOfView, 55.0f);
    r.hero->SetPosition({10, 0, 0});
    // 15 frames are 0.25 s, equal to the damping value, so 1 - 1/e of the 10 units is covered,
    // about 6.32.
    r.Frames(15);  // one damping time: about 63 % of the way
    EXPECT_NEAR(r.camNode->position().x, 10.0f * (1.0f - std::exp(-1.0f)), 0.05f);
    // Twelve more damping times leave about 10 * e^-13, or 0.00002, well within the tolerance.
    r.Simulate(3.0f);
    EXPECT_NEAR(glm::distance(r.camNode->position(), Vec3(10, 8, -10)), 0.0f, 1e-3f);
    const Vec3 s = r.cam->WorldToViewportPoint(r.hero->position() + r.rig->lookOffset);
    EXPECT_NEAR(s.x, 0.5f, 1e-4f);
    EXPECT_NEAR(s.y, 0.5f, 1e-4f);
}

TEST(CameraRig, NoDampingFollowsRigidlyAndALostTargetHoldsStill) {
    Rig r;
    r.rig->damping = 0.0f;
    r.hero->SetPosition({0, 0, 5});
    r.Frames(1);
    // The offset's z of -10 plus the hero's 5 gives -5, reached in a single frame.
    EXPECT_NEAR(glm::distance(r.camNode->position(), Vec3(0, 8, -5)), 0.0f, 1e-4f);
    // The rig still has the destroyed node as its target, and must neither follow it nor drift.
    r.hero->Destroy();
    r.Frames(3);
    EXPECT_NEAR(glm::distance(r.camNode->position(), Vec3(0, 8, -5)), 0.0f, 1e-4f);
}

TEST(CameraShake, ImpulseShakesWithinItsAmplitudeAndSettlesBack) {
    for (bool withRig : {true, false}) {
        test::SceneFixture f;
        Node* camNode = f.Spawn("Main Camera");
        camNode->AddComponent<Camera>();
        camNode->SetPosition({1, 2, 3});
        if (withRig)
            camNode->AddComponent<CameraFollowRig>()->lookAtTarget = false;  // no target: stays put
        auto* source = f.Spawn("Hero")->AddComponent<CameraImpulseSource>();
        source->amplitude = 0.5f;
        source->duration = 0.4f;
        // Lets the camera settle before the shake starts.
        f.Frames(1);
        source->GenerateImpulse();
        float largest = 0.0f;
        // 20 frames are 0.33 s, inside the 0.4 s duration.
        for (int i = 0; i < 20; ++i) {
            f.Frames(1);
            const float d = glm::distance(camNode->position(), Vec3(1, 2, 3));
            largest = std::max(largest, d);
            // Allows the full amplitude on two axes at once: 0.5 * sqrt(2), about 0.707.
            EXPECT_LE(d, 0.5f * std::sqrt(2.0f) + 1e-4f);
        }
        // Without this a shake that never moved the camera would pass the limit above.
        EXPECT_GT(largest, 0.1f) << (withRig ? "rig" : "plain");
        // Brings the total to 0.5 s, past the impulse's end. The camera must return to its exact
        // start, so offsets may not accumulate in the node's position.
        f.Frames(10);
        EXPECT_EQ(f.engine().GetSystem<CameraSystem>()->activeImpulses(), 0u);
        EXPECT_NEAR(glm::distance(camNode->position(), Vec3(1, 2, 3)), 0.0f, 1e-5f)
            << "back where it was";
    }
}

}  // namespace
}  // namespace gf
