// The off-screen indicator: where on the border it sits and which way it turns, for targets
// around and behind the camera, and how it shrinks away while the hero is trapped.
#include <gtest/gtest.h>

#include <cmath>

#include "level_flow/ai_manager.h"
#include "level_flow/indicator_pointer.h"
#include "platform/camera/camera.h"
#include "platform/scene/node.h"
#include "platform/widgets/screen_arrow.h"
#include "world_builders.h"

namespace gf::test {
namespace {

// Checks a screen-edge pointer at two levels: the static helper functions on plain numbers, and
// the component in a small scene with a camera, two gates and a HUD. The helper cases feed
// projected points straight in, with z as the depth in front of the camera. The scene tests move a
// gate or change the hero's state, run frames, and then read the indicator node's position and
// turn and the child arrow's own rotation and scale. The first frame matters to them all, since
// target and screen size are taken then and kept.
constexpr float kPi = 3.14159265f;

TEST(IndicatorGeometry, TheIndicatorSitsWhereTheRayFromTheCentreLeavesTheBorder) {
    const Vec3 centre(540, 960, 0);
    const Vec3 bounds(486, 864, 0);  // 0.9 of the half-size of a 1080 × 1920 screen
    struct Case {
        const char* what;
        Vec3 screen;
        Vec2 at;
        float angle;
    };
    // The offset from the centre is stretched or cut until it meets the nearer border. For (640,
    // 1960) the offset is (100, 1000); scaled by 0.864 to reach the top it becomes (86.4, 864),
    // which gives (626.4, 1824). With a negative z the offset is negated first: (740, 1060) gives
    // (-200, -100), scaled by 2.43 to (-486, -243), hence (54, 717).
    const Case cases[] = {
        {"straight right", {1000, 960, 5}, {1026, 960}, 0.0f},
        {"straight up", {540, 3000, 5}, {540, 1824}, kPi / 2},
        {"steeply up and right: the top edge",
         {640, 1960, 5},
         {626.4f, 1824},
         std::atan2(1000.0f, 100.0f)},
        {"a little down and left: the left edge",
         {0, 860, 5},
         {54, 870},
         std::atan2(-100.0f, -540.0f)},
        {"behind the camera, on the right: mirrored to the left", {1000, 960, -5}, {54, 960}, -kPi},
        {"behind, up and right: mirrored down and left",
         {740, 1060, -5},
         {54, 717},
         std::atan2(-100.0f, -200.0f)},
    };
    for (const Case& c : cases) {
        // The helper rewrites the point in place, so each case works on a copy.
        Vec3 p = c.screen;
        // No case expects 123, so a call that left the angle unwritten would fail.
        float angle = 123.0f;
        IndicatorPointerHelper::GetArrowIndicatorPositionAndAngle(p, angle, centre, bounds);
        EXPECT_NEAR(p.x, c.at.x, 0.01f) << c.what;
        EXPECT_NEAR(p.y, c.at.y, 0.01f) << c.what;
        EXPECT_EQ(p.z, 0.0f) << c.what;
        EXPECT_NEAR(angle, c.angle, 1e-4f) << c.what;
    }
}

// The bounds are exclusive: x at 0 or 1080 and y at 1920 count as outside, and so does a depth of
// exactly 0.
TEST(IndicatorGeometry, OnlyPointsInFrontOfTheCameraAndInsideTheScreenAreVisible) {
    const Vec2 screen(1080, 1920);
    struct Case {
        Vec3 p;
        bool visible;
    };
    const Case cases[] = {{{540, 960, 5}, true},   {{540, 960, -5}, false}, {{540, 960, 0}, false},
                          {{0, 960, 5}, false},    {{1080, 960, 5}, false}, {{1079, 1, 5}, true},
                          {{540, 1920, 5}, false}, {{-3, 960, 5}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IndicatorPointerHelper::IsTargetVisible(c.p, screen), c.visible)
            << c.p.x << ", " << c.p.y << ", " << c.p.z;
}

// A 540 × 960 screen puts the centre at (270, 480) and the 0.9 bounds at (243, 432), so the right
// edge lies at x = 513 and the left edge at x = 27.
struct Indicator : ::testing::Test {
    SceneFixture f;
    PlayerBrain* hero = nullptr;
    Node* gates[2] = {};
    Node* hud = nullptr;
    IndicatorPointer* indicator = nullptr;
    Node* arrow = nullptr;

    void SetUp() override {
        f.engine().SetScreenSize(Vec2(540, 960));
        Node* cam = f.Spawn("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        hero = SpawnBareHero(f, Vec3(0, 0, 5));
        auto* manager = f.Spawn("Level")->AddComponent<Ai_Manager>();
        for (Node*& g : gates) {
            g = f.Spawn("Gate");
            manager->gates.push_back(g);
        }
        gates[0]->SetPosition(Vec3(100, 0, 10));  // far to the right, at the camera's height
        gates[1]->SetPosition(Vec3(-100, 0, 10));
        hud = f.Spawn("HUD");
        Node* node = f.Spawn("Indicator", hud);
        // The node stays off until its arrow is set, so the component is not enabled with an empty
        // pointer.
        node->SetActive(false);
        arrow = f.Spawn("Arrow", node);
        auto* image = arrow->AddComponent<ScreenArrow>();
        image->size = Vec2(80, 60);
        indicator = node->AddComponent<IndicatorPointer>();
        indicator->pointerRectTransform = arrow;
        // Spawned after the indicator, so the indicator is not the HUD's last child to begin with
        // and its later move to the end can be seen.
        f.Spawn("Panel", hud);
        node->SetActive(true);
        f.Frames(1);
    }
};

TEST_F(Indicator, ATargetOffToTheRightPutsTheArrowOnTheRightEdgePointingRight) {
    EXPECT_EQ(indicator->target.get(), gates[0]);
    EXPECT_EQ(indicator->screenCenter, Vec3(270, 480, 0));
    EXPECT_EQ(indicator->screenBounds, Vec3(243, 432, 0));
    const Node* self = indicator->node();
    EXPECT_NEAR(glm::distance(self->position(), Vec3(513, 480, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(glm::distance(self->forward(), Vec3(0, 0, 1)), 0.0f, 1e-4f);  // angle 0
    EXPECT_NEAR(glm::distance(arrow->localRotation() * Vec3(1, 0, 0), Vec3(1, 0, 0)), 0.0f, 1e-4f);
    // Drawn: the tip lies right of the tail, on the screen's middle row (pixels, y down).
    std::array<Vec2, 3> head;
    std::array<Vec2, 4> shaft;
    // The image is 80 wide, so at a scale of 0.5 its tip lies 40 × 0.5 = 20 pixels from the node,
    // at x = 533.
    arrow->GetComponent<ScreenArrow>()->Shape(960, 0.5f, head, shaft);
    EXPECT_NEAR(head[0].x, 513 + 20, 0.01f);
    EXPECT_NEAR(head[0].y, 480, 0.01f);
    EXPECT_LT(shaft[0].x, head[0].x);
    // After the first frame the node still has its old place among its siblings; the move comes
    // within the next two.
    EXPECT_NE(hud->children().back(), self);
    f.Frames(2);
    EXPECT_EQ(hud->children().back(), self);  // two frames on, it draws above its siblings
}

TEST_F(Indicator, AVisibleTargetTurnsTheArrowRoundAndOneBehindIsMirrored) {
    gates[0]->SetPosition(Vec3(2, 1, 20));  // on screen, up and right of the centre
    f.Frames(1);
    const Node* self = indicator->node();
    // A visible target gives the arrow child a half turn of its own, so its local x axis points
    // the other way; out of view the child is unturned and only the node's angle counts.
    EXPECT_NEAR(glm::distance(arrow->localRotation() * Vec3(1, 0, 0), Vec3(-1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_GT(self->position().x, 270.0f);
    EXPECT_GT(self->position().y, 480.0f);
    // Behind the camera the projection lands on the wrong side of the centre; mirrored back,
    // a target behind and to the right is pointed at from the right edge.
    gates[0]->SetPosition(Vec3(30, 0, -10));
    f.Frames(1);
    EXPECT_NEAR(glm::distance(self->position(), Vec3(513, 480, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(glm::distance(self->right(), Vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(arrow->localRotation() * Vec3(1, 0, 0), Vec3(1, 0, 0)), 0.0f, 1e-4f);
    gates[0]->SetPosition(Vec3(-30, 0, -10));
    f.Frames(1);
    EXPECT_NEAR(glm::distance(self->position(), Vec3(27, 480, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(glm::distance(self->right(), Vec3(-1, 0, 0)), 0.0f, 1e-4f);
}

// Both end scales are compared exactly, so the change has to land on 0 and 1 and not merely come
// close. The first reading, at 0.15 s, must fall in between, which rules out a jump.
TEST_F(Indicator, TrappedTheArrowShrinksAwayInAThirdOfASecondAndClearedGrowsBack) {
    hero->ChangeTrappedState(true);
    f.Simulate(0.15f);
    EXPECT_GT(arrow->localScale().x, 0.05f);
    EXPECT_LT(arrow->localScale().x, 0.95f);
    f.Simulate(0.2f);
    EXPECT_EQ(arrow->localScale(), Vec3(0.0f));
    hero->ChangeTrappedState(false);
    f.Simulate(0.35f);
    EXPECT_EQ(arrow->localScale(), Vec3(1.0f));
}

TEST_F(Indicator, TheTargetAndTheScreenSizeAreTakenOnce) {
    // Either change would show if it were read again: gate 1 is on the left, and the larger screen
    // would move the centre to (540, 960).
    Ai_Manager::Existing()->lastGateIndex = 1;
    f.engine().SetScreenSize(Vec2(1080, 1920));
    f.Frames(2);
    EXPECT_EQ(indicator->target.get(), gates[0]);
    EXPECT_EQ(indicator->screenCenter, Vec3(270, 480, 0));
    EXPECT_NEAR(indicator->node()->position().x, 513.0f, 0.5f);
}

// With the gate list empty there is nothing to point at, and the component switches its arrow node
// off instead of leaving it at a default place.
TEST(IndicatorWithoutGates, ALevelWithNoGateShowsNoArrow) {
    SceneFixture f;
    f.Spawn("Main Camera")->AddComponent<Camera>();
    f.Spawn("Level")->AddComponent<Ai_Manager>();
    Node* node = f.Spawn("Indicator");
    node->SetActive(false);
    Node* arrow = f.Spawn("Arrow", node);
    node->AddComponent<IndicatorPointer>()->pointerRectTransform = arrow;
    node->SetActive(true);
    f.Frames(3);
    EXPECT_FALSE(arrow->activeSelf());
}

TEST(IndicatorBeforeTheCamera, AnIndicatorCreatedFirstFindsTheCameraWhenItStarts) {
    SceneFixture f;
    f.engine().SetScreenSize(Vec2(540, 960));
    Node* node = f.Spawn("Indicator");
    Node* arrow = f.Spawn("Arrow", node);
    // The node is active, so the component is created and enabled while there is neither camera
    // nor gate. Both exist before the first frame, which is when they have to be looked up.
    auto* indicator = node->AddComponent<IndicatorPointer>();
    indicator->pointerRectTransform = arrow;
    f.Spawn("Main Camera")->AddComponent<Camera>();
    Node* gate = f.Spawn("Gate");
    gate->SetPosition(Vec3(100, 0, 10));
    f.Spawn("Level")->AddComponent<Ai_Manager>()->gates.push_back(gate);
    f.Frames(1);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_NEAR(glm::distance(node->position(), Vec3(513, 480, 0)), 0.0f, 0.01f);
}

}  // namespace
}  // namespace gf::test
