// The guide arrow through the player's finger: lifted, it counts idle time and shows the arrow;
// touched, it hides it; an enemy near the hero keeps it away however long the player waits.
#include <gtest/gtest.h>

#include "allies/player_team_target_finder.h"
#include "platform/input/input_system.h"
#include "platform/scene/node.h"
#include "player/player_guide.h"
#include "player/player_input.h"
#include "world_builders.h"

namespace gf::test {
namespace {

struct Guide : ::testing::Test {
    SceneFixture f;
    PlayerBrain* hero = nullptr;
    PlayerGuide* guide = nullptr;
    Node* arrow = nullptr;
    Node* goal = nullptr;

    void SetUp() override {
        hero = SpawnBareHero(f, Vec3(2, 0, 3));
        f.Spawn("Input")->AddComponent<PlayerInput>();
        f.Spawn("Nearby")->AddComponent<PlayerTeamTargetFinder>()->detectionRadius = 10.0f;
        goal = f.Spawn("Gate");
        goal->SetPosition(Vec3(32, 0, 3));
        Node* root = f.Spawn("Guide");
        root->SetActive(false);  // fields set before creation, as content does
        arrow = f.Spawn("Arrow", root);
        arrow->AddComponent<PlayerGuideArrow>();
        f.Spawn("Second", root);  // only the first child is the arrow
        guide = root->AddComponent<PlayerGuide>();
        guide->guideTarget = goal;
        root->SetActive(true);
        f.Frames(2);
    }

    InputState& Input() { return f.engine().GetSystem<InputSystem>()->state(); }
    void Touch() {
        Input().PushPointerDown(f.engine().screenSize() * 0.5f);
        f.Frames(1);
    }
    void Lift() {
        Input().PushPointerUp(f.engine().screenSize() * 0.5f);
        f.Frames(1);
    }
};

TEST_F(Guide, ShownAfterTwoIdleSecondsBesideTheHeroTowardTheGoalAndHiddenByATouch) {
    EXPECT_EQ(guide->arrowObj.get(), arrow);
    EXPECT_TRUE(guide->playerIsNotPlaying);  // the level starts with the finger off the screen
    Touch();
    EXPECT_FALSE(guide->playerIsNotPlaying);
    f.Simulate(4.0f);
    EXPECT_FALSE(arrow->activeSelf());  // the finger is down: no count at all
    Lift();
    f.Simulate(1.8f);
    EXPECT_FALSE(arrow->activeSelf());
    f.Simulate(0.4f);
    ASSERT_TRUE(arrow->activeSelf());
    // The way is taken from where the guide stood, beside the hero: east to within a hair.
    const Node* self = guide->node();
    EXPECT_NEAR(glm::distance(self->position(), Vec3(6, 0.1f, 3)), 0.0f, 0.01f);
    EXPECT_NEAR(glm::distance(self->forward(), Vec3(1, 0, 0)), 0.0f, 0.01f);
    f.Simulate(8.0f);
    EXPECT_TRUE(arrow->activeSelf());  // stays until the next touch
    Touch();
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FLOAT_EQ(guide->timer, 0.0f);
    f.Simulate(3.0f);
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(Guide, NeverShownWhileAnEnemyIsNearAndTheWaitDoesNotCount) {
    TargetDummy* enemy = SpawnDummy(f, Vec3(5, 0.5f, 3));
    f.Frames(1);  // the finder lists it from the next frame on
    Lift();
    f.Simulate(12.0f);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FLOAT_EQ(guide->timer, 0.0f);
    enemy->node()->Destroy();
    f.Simulate(1.8f);
    EXPECT_FALSE(arrow->activeSelf());  // the count starts from nothing once the way is clear
    f.Simulate(0.4f);
    EXPECT_TRUE(arrow->activeSelf());
}

TEST_F(Guide, TheArrowPointsAlongTheGroundAtTheGoalOrWorldForwardWhenItIsNear) {
    struct Case {
        const char* what;
        Vec3 guideAt;  // where the guide node stood before it is placed
        Vec3 goal;
        bool hasGoal;
        Vec3 dir;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"far east", Vec3(0), Vec3(40, 0, 0), true, Vec3(1, 0, 0)},
        {"far and high: only the horizontal part", Vec3(0), Vec3(-20, 30, 20), true,
         Vec3(-h, 0, h)},
        {"behind the hero", Vec3(0), Vec3(0, 0, -40), true, Vec3(0, 0, -1)},
        {"within 6 units of the guide, behind it", Vec3(0, 0, -20), Vec3(0, 0, -25), true,
         Vec3(0, 0, 1)},
        {"just past 6 units", Vec3(0, 0, -20), Vec3(0, 0, -26.1f), true, Vec3(0, 0, -1)},
        {"no goal yet", Vec3(0), Vec3(0), false, Vec3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        guide->node()->SetPosition(c.guideAt);
        goal->SetPosition(c.goal);
        guide->guideTarget = c.hasGoal ? goal : nullptr;
        guide->SetInPlace(true);
        EXPECT_NEAR(glm::distance(guide->guideDir, c.dir), 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(glm::distance(guide->node()->forward(), c.dir), 0.0f, 1e-4f) << c.what;
        const Vec3 expected = Vec3(2, 0, 3) + 4.0f * c.dir + Vec3(0, 0.1f, 0);
        EXPECT_NEAR(glm::distance(guide->node()->position(), expected), 0.0f, 1e-4f) << c.what;
        EXPECT_TRUE(arrow->activeSelf()) << c.what;
        guide->SetInPlace(false);
        EXPECT_FALSE(arrow->activeSelf()) << c.what;
    }
}

}  // namespace
}  // namespace gf::test
