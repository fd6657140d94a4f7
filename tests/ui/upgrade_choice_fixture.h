// A HUD with the upgrade choice's parts, built in code: the panel and its three cards, the bar's
// glow and fake full bar, the HUD parts the choice hides, the joystick's group and the two faded
// groups, over the round's events, the save store, the experience bar and the upgrade handler.
#pragma once

#include <string>
#include <vector>

#include "framework/effect_cues.h"
#include "framework/game_events.h"
#include "framework/save_data.h"
#include "platform/particles/particle_system.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/node.h"
#include "platform/widgets/button.h"
#include "platform/widgets/group.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "progression/upgrade_handler.h"
#include "progression/xp_progress.h"
#include "scene_fixture.h"
#include "ui/ui_hud_fade_control.h"
#include "ui/ui_manager.h"
#include "ui/ui_upgrade_element.h"

namespace gf::test {

// Assembles the services first, then an inactive HUD whose manager and fade control are wired by
// hand, and switches it on last, so both come up with their parts in place. Tests then drive it
// with StartRound and Raise, which sends the same cue the upgrade handler would, and look at the
// results through the public pointers. No round is started here, so time is still frozen when the
// constructor returns.
struct UpgradeChoiceFixture {
    // The panel's resting place on screen. Tests derive the hidden place from it by subtracting
    // the manager's rise from y, so a smaller y is higher up.
    static constexpr Vec2 kShown{0.0f, 300.0f};

    UpgradeChoiceFixture() {
        f.engine().prefs().SetInt(SaveData::FIRST_PLAY, 1);
        save = f.Spawn("Save")->AddComponent<SaveData>();
        events = f.Spawn("Round")->AddComponent<GameEvents>();
        xp = f.Spawn("Xp")->AddComponent<XpProgress>();
        handler = f.Spawn("Upgrades")->AddComponent<UpgradeHandler>();

        Node* root = f.Spawn("HUD");
        root->SetActive(false);
        ui = root->AddComponent<UI_Manager>();
        fade = root->AddComponent<UI_HudFadeControl>();
        inPlay = f.Spawn("InPlay", root);
        Node* bar = f.Spawn("XpBar", inPlay);
        glow = f.Spawn("FullBarGlow", bar)->AddComponent<ParticleSystem>();
        fakeBar = f.Spawn("FakeBar", bar)->AddComponent<Image>();
        strip = f.Spawn("PowerUpStrip", inPlay);
        stripGroup = strip->AddComponent<Group>();
        status = f.Spawn("Status", inPlay)->AddComponent<Group>();
        settingsButton = f.Spawn("SettingsButton", inPlay)->AddComponent<Button>();
        start = f.Spawn("StartScreen", root);
        panelNode = f.Spawn("UpgradePanel", root);
        panel = panelNode->AddComponent<Group>();
        // Must be set before the root is activated: the manager takes this position as the shown
        // one and then moves the panel to its hidden place.
        panel->position = kShown;
        // The manager and the fixture hold the same elements in the same order, so cards[i] is the
        // manager's card i.
        for (int i = 0; i < 3; ++i) {
            Node* card = f.Spawn("Card" + std::to_string(i), panelNode);
            auto* element = card->AddComponent<UI_UpgradeElement>();
            element->selectBtn = card->AddComponent<Button>();
            element->nameTxt = f.Spawn("Name", card)->AddComponent<Label>();
            element->descriptionTxt = f.Spawn("Description", card)->AddComponent<Label>();
            element->iconImg = f.Spawn("Icon", card)->AddComponent<Image>();
            cards.push_back(element);
            ui->upgradeElements.push_back(element);
        }
        // Only a group, with no joystick component, so a change in its interactable flag comes
        // from elsewhere on the HUD.
        stick = f.Spawn("UI");
        stickGroup = stick->AddComponent<Group>();

        ui->upgradePanel = panelNode;
        ui->hud = inPlay;
        ui->tutorialPanel = start;
        ui->joystick = stick;
        ui->settingsBtn = settingsButton;
        // The choice hides these two one by one and not the whole in-play node, which also holds
        // the experience bar with its glow and fake bar.
        ui->hudSubParts = {strip, settingsButton->node()};
        ui->fullXpBarVfx = glow;
        ui->fakeXpBar = fakeBar;
        fade->upgradesCanvasGroup = stripGroup;
        fade->hudCanvasGroup = status;
        root->SetActive(true);
        f.Frames(1);
    }

    float scale() { return f.time().timeScale; }
    void StartRound() {
        events->StartRound();
        f.Frames(1);
    }
    /// What the upgrade handler raises: the bar filled (true), a card taken (false).
    void Raise(bool due) { cues::UpgradeChoice().Raise(due); }
    // True only when both parts are on, so it turns false as soon as either one is hidden.
    bool SubPartsShown() const {
        return strip->activeSelf() && settingsButton->node()->activeSelf();
    }

    // First member, so it outlives the pointers below, which refer to objects in its scene.
    SceneFixture f;
    SaveData* save = nullptr;
    GameEvents* events = nullptr;
    XpProgress* xp = nullptr;
    UpgradeHandler* handler = nullptr;
    UI_Manager* ui = nullptr;
    UI_HudFadeControl* fade = nullptr;
    Node* inPlay = nullptr;
    Node* start = nullptr;
    Node* strip = nullptr;
    Node* stick = nullptr;
    Node* panelNode = nullptr;
    Group* panel = nullptr;
    Group* stripGroup = nullptr;
    Group* status = nullptr;
    Group* stickGroup = nullptr;
    ParticleSystem* glow = nullptr;
    Image* fakeBar = nullptr;
    Button* settingsButton = nullptr;
    // Stays null unless a test spawns a settings panel, which it must also hand to the manager.
    Node* settingsPanel = nullptr;
    std::vector<UI_UpgradeElement*> cards;
};

}  // namespace gf::test
