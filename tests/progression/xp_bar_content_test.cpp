// The bar as the levels have it (the HUD's "InPlay/XpBar"): its pool, its images, its glow under
// the bar, the cost of a level-up from the level's own books, and the one point under the bar
// that the dots and the effects manager agree on.
#include <gtest/gtest.h>

#include <vector>

#include "level_flow/ai_manager.h"
#include "platform/camera/camera.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/node.h"
#include "platform/widgets/image.h"
#include "progression/xp_dot_object.h"
#include "progression/xp_progress.h"
#include "scene_fixture.h"
#include "vfx/global_vfx_manager.h"
#include "vfx/xp_vfx.h"

namespace gf {
namespace {

TEST(XpBarContent, TheLevelsBarHoldsItsPoolItsImagesAndItsGlowUnderTheBar) {
    test::SceneFixture f;
    ASSERT_TRUE(f.engine().LoadSceneNow("levels/level3"));
    f.Frames(2);
    Node* root = f.scene().FindPath("HUD/InPlay/XpBar");
    ASSERT_NE(root, nullptr);
    XpProgress* xp = XpProgress::Existing();
    ASSERT_EQ(xp, root->GetComponent<XpProgress>());

    std::vector<XpDotObject*> dots;
    root->GetComponentsInChildren(dots, true);
    EXPECT_EQ(xp->DotCount(), static_cast<int32_t>(dots.size()));
    EXPECT_GE(dots.size(), 30u) << "room for ten enemies' dots at once";
    EXPECT_EQ(xp->IdleDotCount(), xp->DotCount());
    for (const XpDotObject* d : dots) EXPECT_FALSE(d->node()->activeSelf());

    const Image* bar = xp->xpBarImg.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->node(), f.scene().FindPath("HUD/InPlay/XpBar/Bar"));
    EXPECT_EQ(bar->fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(bar->fillAmount, 0.0f);
    const Node* fake = f.scene().FindPath("HUD/InPlay/XpBar/FakeBar");
    ASSERT_NE(fake, nullptr);
    ASSERT_NE(fake->GetComponent<Image>(), nullptr);
    EXPECT_FALSE(fake->GetComponent<Image>()->enabled()) << "switched off until a choice";
    EXPECT_EQ(fake->GetComponent<Image>()->fillAmount, 1.0f);

    const Ai_Manager* books = Ai_Manager::Existing();
    ASSERT_NE(books, nullptr);
    EXPECT_GT(books->availableXp, 0.0f);
    EXPECT_FLOAT_EQ(xp->perUpgradeNeededXp, books->availableXp / 9.0f);

    // One point under the bar: where dots land, where the effects manager says they land, and
    // where the glow shows.
    Vec3 point;
    ASSERT_TRUE(xp->UpScreenXpPosition(point));
    const GlobalVfxManager* vfx = GlobalVfxManager::Existing();
    ASSERT_NE(vfx, nullptr);
    EXPECT_NEAR(glm::distance(vfx->GetUpScreenXpPosition(), point), 0.0f, 1e-4f);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vec3 onScreen = cam->WorldToScreenPoint(point);
    const Vec2 screen = f.engine().screenSize();
    const Rect& r = bar->rect();
    EXPECT_NEAR(onScreen.x, r.centre().x, 0.5f);
    EXPECT_NEAR(screen.y - onScreen.y, r.centre().y, 0.5f);
    EXPECT_LT(r.max.y, screen.y * 0.1f) << "at the top of the screen";

    const Node* glow = f.scene().FindPath("HUD/InPlay/XpBar/FullBarGlow");
    ASSERT_NE(glow, nullptr);
    const auto* effect = glow->GetComponent<ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isPlaying()) << "the HUD plays it at a full bar";
    const auto* pull = glow->GetComponent<XpVfx>();
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(pull->ps.get(), effect);
    EXPECT_NEAR(glm::distance(glow->position(), point), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace gf
