// The monkey's watch fails the run on each broken invariant, and the monkey's gestures reach the
// hero through the input facility alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/monkey.h"
#include "enemies/enemy_brain_base.h"
#include "framework/game_events.h"
#include "level_flow/ai_manager.h"
#include "platform/engine/engine.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/joystick.h"
#include "player/player_brain.h"
#include "scene_fixture.h"

namespace gf {
namespace {

// Gives some enemy of the scene, in whatever order FindComponents fills the vector, or null when
// there is none; callers assert on null before they use it.
EnemyBrainBase* FirstEnemy(Scene& scene) {
    std::vector<EnemyBrainBase*> enemies;
    scene.FindComponents(enemies);
    return enemies.empty() ? nullptr : enemies.front();
}

TEST(MonkeyWatchTest, EachBrokenInvariantFailsTheRunNamingIt) {
    // `failure` is only the start of the expected message, so a case can leave out the parts that
    // vary, such as an enemy's name or the remaining coordinates.
    struct Case {
        const char* failure;
        std::function<void(test::SceneFixture&)> breakIt;
    };
    const Case cases[] = {
        {"the hero's health -1 is outside [0, 100]",
         [](test::SceneFixture&) { PlayerBrain::Existing()->currentHealth = -1.0f; }},
        {"the hero's health 101 is outside [0, 100]",
         [](test::SceneFixture&) { PlayerBrain::Existing()->currentHealth = 101.0f; }},
        {"the hero's position is (nan",
         [](test::SceneFixture&) {
             // One bad coordinate is enough. The text expected for this case stops right after
             // "(nan", so how y and z are printed is not pinned.
             PlayerBrain::Existing()->GetPlayerTransform()->SetPosition(Vec3(NAN, 0.0f, 0.0f));
         }},
        {"enemy ",
         [](test::SceneFixture& f) {
             FirstEnemy(f.scene())->node()->SetPosition(Vec3(0.0f, INFINITY, 0.0f));
         }},
        {"an enemy that never came into play is counted as slain",
         [](test::SceneFixture& f) {
             // The spawned node took no part in the fight, so the dead list now holds one that the
             // watch cannot have seen alive.
             Ai_Manager::Existing()->deadEnemies.emplace_back(f.Spawn("Stranger"));
         }},
        {"2 round ends for 1 rounds opened",
         [](test::SceneFixture&) {
             // EndRound already ends the round properly; raising the event once more by hand makes
             // two ends for the single round opened. The next case raises the event alone, an end
             // with no win or loss behind it.
             GameEvents* events = GameEvents::Existing();
             events->EndRound(true);
             events->OnGameEnded.Raise();
         }},
        {"1 rounds ended, 0 won or lost",
         [](test::SceneFixture&) { GameEvents::Existing()->OnGameEnded.Raise(); }},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, since the damage done by the one before would otherwise
        // still be reported.
        test::SceneFixture f;
        ASSERT_TRUE(f.engine().LoadSceneNow("dev/arena"));
        f.Frames(5);  // the round has started, the first enemies are in play
        MonkeyWatch watch;
        // The watch must be content first, or the failure below could not be put down to breakIt.
        ASSERT_EQ(watch.Check(f.engine()), "");
        ASSERT_NE(FirstEnemy(f.scene()), nullptr);
        c.breakIt(f);
        const std::string failure = watch.Check(f.engine());
        // rfind with position 0 matches only at the start of the string, so this is a "starts
        // with" test.
        EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << c.failure << " / " << failure;
    }
}

TEST(MonkeyTest, ItsDragsHoldTheJoystickAndWalkTheHero) {
    test::SceneFixture f;
    ASSERT_TRUE(f.engine().LoadSceneNow("dev/arena"));
    std::vector<Joystick*> sticks;
    f.scene().FindComponents(sticks);
    ASSERT_EQ(sticks.size(), 1u);
    Monkey monkey(1);
    MonkeyWatch watch;
    int held = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        // The gesture goes in before the frame that latches it, and the watch looks after that
        // frame, so a failure names the very frame that broke something.
        monkey.Act(f.engine());
        f.Frames(1);
        ASSERT_EQ(watch.Check(f.engine()), "") << "frame " << frame;
        held += sticks[0]->held() ? 1 : 0;
    }
    // Without these two, a monkey that never touched the stick or never moved the hero would pass
    // the loop above.
    EXPECT_GT(held, 0);
    EXPECT_GT(watch.walked(), 1.0f);
}

}  // namespace
}  // namespace gf
