/*
 * Checks that looking the hero up through HeroView finds the scene's PlayerBrain until its node is
 * destroyed, and that the state queries and events on the view follow the matching state of that
 * brain. The tests change the brain directly and read the result back through the view, once a
 * frame has run on the new components.
 */
#include <gtest/gtest.h>

#include "framework/hero_view.h"
#include "platform/scene/node.h"
#include "player/player_brain.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(HeroView, AnswersTheScenesHeroUntilHisNodeGoes) {
    test::SceneFixture f;
    auto* hero = f.Spawn("Hero")->AddComponent<PlayerBrain>();
    auto* stray = f.Spawn("Stray")->AddComponent<PlayerBrain>();
    // The hero was added first, so the checks after this frame show that the earlier brain keeps
    // the place.
    f.Frames(1);
    // The duplicate destroyed itself and never took the hero's place.
    EXPECT_EQ(HeroView::Existing(), static_cast<HeroView*>(hero));
    EXPECT_EQ(PlayerBrain::Existing(), hero);
    EXPECT_NE(HeroView::Existing(), static_cast<HeroView*>(stray));

    // Taken while the hero lives, so the checks after the destruction show that a held reference
    // turns null by itself.
    HeroRef kept = HeroView::Existing();
    hero->node()->Destroy();
    EXPECT_EQ(HeroView::Existing(), nullptr);  // leaving already counts as gone
    f.Frames(1);
    EXPECT_EQ(kept.get(), nullptr);
    EXPECT_FALSE(kept);
}

TEST(HeroView, EachQueryAndEventIsTheHerosOwn) {
    test::SceneFixture f;
    auto* hero = f.Spawn("Hero")->AddComponent<PlayerBrain>();
    f.Frames(1);
    HeroView* view = HeroView::Existing();
    ASSERT_NE(view, nullptr);
    int shieldHeard = 0, trapHeard = 0;
    view->OnShieldActivated().AddListener([&](bool) { ++shieldHeard; });
    view->OnTrappedInArea().AddListener([&](bool) { ++trapHeard; });

    // One state at a time, so a query wired to the wrong state shows.
    hero->isStunned = true;
    EXPECT_TRUE(view->IsStunned());
    EXPECT_FALSE(view->IsShieldActive() || view->IsTrappedInCircleArea() ||
                 view->IsCastingSpecial());
    hero->isStunned = false;
    hero->castingSpecial = true;
    EXPECT_TRUE(view->IsCastingSpecial());
    EXPECT_FALSE(view->IsShieldActive() || view->IsTrappedInCircleArea() || view->IsStunned());
    hero->castingSpecial = false;

    // The counters are not reset between the two changes, so shieldHeard still at 1 after the trap
    // change means that change raised no shield event.
    hero->ChangeShieldState(true);
    EXPECT_TRUE(view->IsShieldActive());
    EXPECT_EQ(shieldHeard, 1);
    EXPECT_EQ(trapHeard, 0);
    hero->ChangeTrappedState(true);
    EXPECT_TRUE(view->IsTrappedInCircleArea());
    EXPECT_EQ(trapHeard, 1);
    EXPECT_EQ(shieldHeard, 1);
}

}  // namespace
}  // namespace gf
