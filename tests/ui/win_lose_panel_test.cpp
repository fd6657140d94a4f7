// The result panels as the HUD content builds them: the level, the round's figures and the
// upgrades taken, shown in the panel's own places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/upgrade_id.h"
#include "platform/input/input_system.h"
#include "platform/scene/node.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "scene_fixture.h"
#include "ui/ui_manager.h"
#include "ui/ui_win_lose_panel.h"
#include "ui/ui_win_lose_upgrade_element.h"

namespace gf {
namespace {

struct PanelFixture {
    test::SceneFixture f;
    UI_WinLosePanel* panel = nullptr;

    PanelFixture() {
        EXPECT_TRUE(f.engine().LoadSceneNow("levels/level3"));
        f.Frames(1);
        panel = UI_WinLosePanel::Existing();
    }
    std::string Text(const char* path) {
        Node* n = f.scene().FindPath(path);
        Label* l = n ? n->GetComponent<Label>() : nullptr;
        return l ? l->text : "<no label at " + std::string(path) + ">";
    }
    // The ids whose places are switched on, in the panel's own order.
    std::vector<UpgradeID> Shown(const char* parent) {
        std::vector<UI_WinLoseUpgradeElement*> places;
        f.scene().FindPath(parent)->GetComponentsInChildren(places, true);
        std::vector<UpgradeID> shown;
        for (auto* p : places)
            if (p->node()->activeSelf()) shown.push_back(p->upgradeID);
        return shown;
    }
};

TEST(WinLosePanel, TheWinMenuShowsTheLevelTheFiguresAndTheTakenUpgrades) {
    struct Case {
        std::vector<UpgradeID> taken;
        int xp, ingots, enemies;
        const char *xpText, *ingotsText, *enemiesText;
        std::vector<UpgradeID> shown;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, "0x", "0x", "0x", {}},
        {{UpgradeID::Wolf, UpgradeID::GunPowder},
         340,
         12,
         7,
         "340x",
         "12x",
         "7x",
         {UpgradeID::GunPowder, UpgradeID::Wolf}},  // layout order, not the order taken
    };
    for (const Case& c : cases) {
        PanelFixture p;
        ASSERT_NE(p.panel, nullptr);
        p.panel->UpdateWinMenu(c.taken, c.xp, c.ingots, c.enemies);
        EXPECT_EQ(p.Text("HUD/WinPanel/LevelLabel"), "Level 3");
        EXPECT_EQ(p.Text("HUD/WinPanel/Experience"), c.xpText);
        EXPECT_EQ(p.Text("HUD/WinPanel/Ingots"), c.ingotsText);
        EXPECT_EQ(p.Text("HUD/WinPanel/Kills"), c.enemiesText);
        EXPECT_EQ(p.Shown("HUD/WinPanel/Upgrades"), c.shown);
        EXPECT_TRUE(p.Shown("HUD/LosePanel/Upgrades").empty());
        EXPECT_EQ(p.Text("HUD/WinPanel/Upgrades/Wolf/Name"), "Wolf");
    }
}

// A second loss after a revive keeps what the first showed and adds the new upgrades.
TEST(WinLosePanel, TheLoseMenuOnlyEverAddsUpgrades) {
    PanelFixture p;
    ASSERT_NE(p.panel, nullptr);
    p.panel->UpdateLoseMenu({UpgradeID::Health});
    EXPECT_EQ(p.Text("HUD/LosePanel/LevelLabel"), "Level 3");
    EXPECT_EQ(p.Shown("HUD/LosePanel/Upgrades"), std::vector<UpgradeID>{UpgradeID::Health});
    p.panel->UpdateLoseMenu({UpgradeID::Slam});
    EXPECT_EQ(p.Shown("HUD/LosePanel/Upgrades"),
              (std::vector<UpgradeID>{UpgradeID::Slam, UpgradeID::Health}));
    EXPECT_TRUE(p.Shown("HUD/WinPanel/Upgrades").empty());
}

// Every upgrade the hero can take has exactly one place on each panel.
TEST(WinLosePanel, EachPanelHasOnePlacePerUpgrade) {
    PanelFixture p;
    for (const char* parent : {"HUD/WinPanel/Upgrades", "HUD/LosePanel/Upgrades"}) {
        std::vector<UI_WinLoseUpgradeElement*> places;
        p.f.scene().FindPath(parent)->GetComponentsInChildren(places, true);
        for (const auto& [name, value] : EnumMembers<UpgradeID>::members) {
            int count = 0;
            for (auto* place : places) count += static_cast<int>(place->upgradeID) == value;
            EXPECT_EQ(count, 1) << parent << " " << name;
        }
    }
}

TEST(WinLosePanel, TheResultPanelReplacesTheHudAndFillsItsMenu) {
    PanelFixture p;
    UI_Manager* ui = UI_Manager::Existing();
    ASSERT_NE(ui, nullptr);
    ui->OpenResultPanel(false, {UpgradeID::Ghost}, 4, 50, 2);
    EXPECT_TRUE(p.f.scene().FindPath("HUD/LosePanel")->activeSelf());
    EXPECT_FALSE(p.f.scene().FindPath("HUD/WinPanel")->activeSelf());
    EXPECT_FALSE(p.f.scene().FindPath("HUD/InPlay")->activeSelf());
    EXPECT_EQ(p.Shown("HUD/LosePanel/Upgrades"), std::vector<UpgradeID>{UpgradeID::Ghost});
    ui->CloseLosePanel();
    EXPECT_FALSE(p.f.scene().FindPath("HUD/LosePanel")->activeSelf());
    EXPECT_TRUE(p.f.scene().FindPath("HUD/InPlay")->activeSelf());
    EXPECT_TRUE(p.f.scene().FindPath("UI")->activeSelf());

    ui->OpenResultPanel(true, {}, 7, 90, 3);
    EXPECT_TRUE(p.f.scene().FindPath("HUD/WinPanel")->activeSelf());
    EXPECT_EQ(p.Text("HUD/WinPanel/Kills"), "7x");
    EXPECT_EQ(p.Text("HUD/WinPanel/Experience"), "90x");
    EXPECT_EQ(p.Text("HUD/WinPanel/Ingots"), "3x");
}

// A level scene opened directly has no loader: tapping retry or next leaves the panel up and the
// scene as it is, rather than loading whatever level the save names.
TEST(WinLosePanel, NextAndRetryDoNothingWithoutALevelLoader) {
    PanelFixture p;
    p.f.engine().SetScreenSize(Vec2(540, 960));
    UI_Manager* ui = UI_Manager::Existing();
    ASSERT_NE(ui, nullptr);
    struct Case {
        bool win;
        const char* panel;
        Vec2 button;  // the button's centre on a 540 x 960 screen
    };
    for (const Case& c :
         {Case{true, "HUD/WinPanel", {270, 785}}, Case{false, "HUD/LosePanel", {155, 785}}}) {
        ui->OpenResultPanel(c.win, {}, 0, 0, 0);
        p.f.Frames(1);
        const uint64_t loads = p.f.engine().sceneLoadCount();
        InputState& input = p.f.engine().GetSystem<InputSystem>()->state();
        input.PushPointerDown(c.button);
        p.f.Frames(1);
        input.PushPointerUp(c.button);
        p.f.Frames(3);
        EXPECT_EQ(p.f.engine().sceneLoadCount(), loads) << c.panel;
        EXPECT_TRUE(p.f.scene().FindPath(c.panel)->activeSelf()) << c.panel;
    }
    // The same tap on revive, beside retry, does land: the lose panel gives way to the HUD.
    InputState& input = p.f.engine().GetSystem<InputSystem>()->state();
    input.PushPointerDown(Vec2(385, 785));
    p.f.Frames(1);
    input.PushPointerUp(Vec2(385, 785));
    p.f.Frames(2);
    EXPECT_FALSE(p.f.scene().FindPath("HUD/LosePanel")->activeSelf());
    EXPECT_TRUE(p.f.scene().FindPath("HUD/InPlay")->activeSelf());
}

// Each place shows its upgrade's picture, with the name beside it rather than under it.
TEST(WinLosePanel, EveryPlaceShowsItsUpgradesPictureBesideItsName) {
    PanelFixture p;
    p.f.engine().SetScreenSize(Vec2(540, 960));
    UI_Manager* ui = UI_Manager::Existing();
    ASSERT_NE(ui, nullptr);
    std::vector<UpgradeID> all;
    all.reserve(EnumMembers<UpgradeID>::members.size());
    for (const auto& member : EnumMembers<UpgradeID>::members)
        all.push_back(static_cast<UpgradeID>(member.second));
    ui->OpenResultPanel(true, all, 0, 0, 0);
    p.f.Frames(1);
    std::vector<UI_WinLoseUpgradeElement*> places;
    p.f.scene().FindPath("HUD/WinPanel/Upgrades")->GetComponentsInChildren(places, true);
    ASSERT_EQ(places.size(), all.size());
    for (UI_WinLoseUpgradeElement* place : places) {
        SCOPED_TRACE(place->node()->name());
        Node* iconNode = place->node()->FindRelative("Icon");
        ASSERT_NE(iconNode, nullptr);
        const Image* icon = iconNode->GetComponent<Image>();
        const Label* name = place->node()->FindRelative("Name")->GetComponent<Label>();
        EXPECT_EQ(icon->sprite, "upgrade-" + place->node()->name());
        EXPECT_TRUE(place->node()->activeInHierarchy());
        EXPECT_GT(icon->rect().size().x, 30.0f);
        EXPECT_LE(icon->rect().max.x, name->rect().min.x + 1.0f);
        EXPECT_GT(name->rect().size().x, icon->rect().size().x);
    }
}

}  // namespace
}  // namespace gf
