// The HUD's screens as the levels hold them: the level label and the ingot count on the start
// screen and in play, the shop button only where there is a shop, and the developer level
// selector, which works only in a development build and only in a level scene.
#include <gtest/gtest.h>

#include <string>

#include "framework/level_loader.h"
#include "framework/save_data.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_input.h"
#include "scene_fixture.h"
#include "ui/ui_manager.h"

namespace gf {
namespace {

std::string Text(test::SceneFixture& f, const char* path) {
    Node* n = f.scene().FindPath(path);
    Label* label = n ? n->GetComponent<Label>() : nullptr;
    return label ? label->text : "(no label at " + std::string(path) + ")";
}

TEST(HudScreens, TheLevelAndTheSavedIngotsShowOnBothScreens) {
    for (int level : {1, 3}) {
        SCOPED_TRACE(level);
        // Through the bootstrap scene, which holds the save store.
        test::SceneFixture f;
        f.engine().prefs().SetInt(SaveData::FIRST_PLAY, 1);
        f.engine().prefs().SetInt(SaveData::INGOT, 17);
        ASSERT_TRUE(f.engine().LoadSceneNow("boot"));
        SaveData::Existing()->ManualLevelIndexSetup(level);
        f.Frames(2);
        ASSERT_EQ(f.engine().activeSceneIndex(), level);
        const std::string label = "Level " + std::to_string(level);
        EXPECT_EQ(Text(f, "HUD/StartScreen/LevelLabel"), label);
        EXPECT_EQ(Text(f, "HUD/InPlay/Status/LevelLabel"), label);
        EXPECT_EQ(Text(f, "HUD/StartScreen/Ingots/Count"), "17");
        EXPECT_EQ(Text(f, "HUD/InPlay/Status/Ingots/Count"), "17");
        UI_Manager::Existing()->UpdateIngotsText(23);
        EXPECT_EQ(Text(f, "HUD/StartScreen/Ingots/Count"), "23");
        EXPECT_EQ(Text(f, "HUD/InPlay/Status/Ingots/Count"), "23");
        // No level has a shop canvas yet: no shop button to tap.
        EXPECT_FALSE(f.scene().FindPath("HUD/StartScreen/ShopButton")->activeSelf());
    }
}

TEST(HudScreens, TheShopButtonSwapsThePlayOverlayForTheShopCanvas) {
    test::SceneFixture f;
    Node* root = f.Spawn("HUD");
    root->SetActive(false);
    auto* ui = root->AddComponent<UI_Manager>();
    Node* overlay = f.Spawn("Overlay", root);
    Node* shop = f.Spawn("Shop", root);
    shop->SetActive(false);
    auto* shopButton = f.Spawn("ShopButton", overlay)->AddComponent<Button>();
    shopButton->node()->SetActive(false);
    ui->overlayCanvas = overlay;
    ui->CameraCanvas = shop;
    ui->shopBtn = shopButton;
    root->SetActive(true);
    f.Frames(1);
    ASSERT_TRUE(shopButton->node()->activeSelf());
    shopButton->Click();
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(overlay->activeSelf());
}

// The game as the app starts it, the level loader switched to a development build or not.
struct SelectorFixture {
    explicit SelectorFixture(bool dev) {
        f.engine().prefs().SetInt(SaveData::FIRST_PLAY, 1);
        EXPECT_TRUE(f.engine().LoadSceneNow("boot"));
        LevelLoader::Existing()->isDev = dev;
        f.Frames(2);
        EXPECT_EQ(f.engine().activeSceneIndex(), 1);
    }
    Node* selector() { return f.scene().FindPath("HUD/StartScreen/LevelSelector"); }
    /// Types `text` into the field and taps LOAD; the frame after it opens what was asked for.
    void Load(const std::string& text) {
        f.scene().FindPath("HUD/StartScreen/LevelSelector/Field")->GetComponent<TextInput>()->text =
            text;
        f.scene().FindPath("HUD/StartScreen/LevelSelector/Load")->GetComponent<Button>()->Click();
        f.Frames(2);
    }
    test::SceneFixture f;
};

TEST(HudScreens, TheDeveloperSelectorLoadsALevelOnlyInADevelopmentBuild) {
    struct Case {
        const char* typed;
        int scene;  // the scene open afterwards; 0: no load at all
    };
    const Case cases[] = {
        {"", 1},     // reloads this level
        {"3", 3},    // a level, saved as the current one
        {"abc", 0},  // does not parse
        {"2x", 0},   // partly a number
        {"0", 0},    // the bootstrap scene is no level
        {"99", 0},   // beyond the build
        {"-2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        SelectorFixture s(true);
        ASSERT_TRUE(s.selector()->activeSelf());
        const uint64_t loads = s.f.engine().sceneLoadCount();
        s.Load(c.typed);
        if (c.scene == 0) {
            EXPECT_EQ(s.f.engine().sceneLoadCount(), loads);
            EXPECT_EQ(s.f.engine().activeSceneIndex(), 1);
        } else {
            EXPECT_EQ(s.f.engine().sceneLoadCount(), loads + 1);
            EXPECT_EQ(s.f.engine().activeSceneIndex(), c.scene);
            EXPECT_EQ(SaveData::Existing()->GetLevel(), c.scene);
        }
    }
}

TEST(HudScreens, OutsideADevelopmentBuildOrALevelTheSelectorIsAbsent) {
    {
        SelectorFixture release(false);
        EXPECT_FALSE(release.selector()->activeSelf());
        const uint64_t loads = release.f.engine().sceneLoadCount();
        UI_Manager::Existing()->TempLoadLevelClicked();  // even reached by a call, nothing loads
        release.f.Frames(2);
        EXPECT_EQ(release.f.engine().sceneLoadCount(), loads);
    }
    // A development build in a scene outside the levels (opened by name, not by level).
    SelectorFixture dev(true);
    ASSERT_TRUE(dev.f.engine().LoadSceneNow("dev/guide"));
    dev.f.Frames(1);
    EXPECT_EQ(dev.f.engine().activeSceneIndex(), -1);
    EXPECT_FALSE(dev.selector()->activeSelf());
}

}  // namespace
}  // namespace gf
