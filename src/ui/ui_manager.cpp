/*
 * Switches the round's screens by turning nodes on and off, and stops game time while a panel
 * needs it. OnFirstEnabled wires the buttons and brings the screens in line with the round,
 * whether or not it has started. A level-up enters through RestrictUpgradePanel, whose routine
 * fills the cards, waits, pauses and slides the panel in; the same method with false undoes this.
 * Settings and the upgrade choice share one set of pause bits, so neither can resume play while
 * the other still holds it.
 */
#include "ui/ui_manager.h"

#include <array>
#include <charconv>
#include <string>

#include "framework/effect_cues.h"
#include "framework/game_events.h"
#include "framework/level_loader.h"
#include "framework/save_data.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/particles/particle_system.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/widgets/button.h"
#include "platform/widgets/group.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_input.h"
#include "player/player_brain.h"
#include "progression/upgrade.h"
#include "progression/upgrade_handler.h"
#include "progression/xp_progress.h"
#include "ui/ui_hud_fade_control.h"
#include "ui/ui_upgrade_element.h"
#include "ui/ui_win_lose_panel.h"

namespace gf {

// State entries are values this class writes itself, while the Field ones are only read here and
// have to be filled from outside.
void UI_Manager::Describe(TypeBuilder<UI_Manager>& t) {
    t.Field("upgradePanel", &UI_Manager::upgradePanel)
        .Field("joystick", &UI_Manager::joystick)
        .Field("hud", &UI_Manager::hud)
        .Field("hudSubParts", &UI_Manager::hudSubParts)
        .Field("startHiddenParts", &UI_Manager::startHiddenParts)
        .Field("winPanel", &UI_Manager::winPanel)
        .Field("losePanel", &UI_Manager::losePanel)
        .Field("tutorialPanel", &UI_Manager::tutorialPanel)
        .Field("settingsPanel", &UI_Manager::settingsPanel)
        .Field("overlayCanvas", &UI_Manager::overlayCanvas)
        .Field("CameraCanvas", &UI_Manager::CameraCanvas)
        .Field("startBtn", &UI_Manager::startBtn)
        .Field("shopBtn", &UI_Manager::shopBtn)
        .Field("settingsBtn", &UI_Manager::settingsBtn)
        .Field("nextBtn", &UI_Manager::nextBtn)
        .Field("retryBtn", &UI_Manager::retryBtn)
        .Field("reviveBtn", &UI_Manager::reviveBtn)
        .Field("levelTxt", &UI_Manager::levelTxt)
        .Field("ingotTxt", &UI_Manager::ingotTxt)
        .Field("startLevelTxt", &UI_Manager::startLevelTxt)
        .Field("startIngotTxt", &UI_Manager::startIngotTxt)
        .Field("fullXpBarVfx", &UI_Manager::fullXpBarVfx)
        .Field("fakeXpBar", &UI_Manager::fakeXpBar)
        .Field("upgradeElements", &UI_Manager::upgradeElements)
        .State("upgradePanelPos", &UI_Manager::upgradePanelPos)
        .State("upgradePanelDisabledPos", &UI_Manager::upgradePanelDisabledPos)
        .State("upgradeCanvasGroup", &UI_Manager::upgradeCanvasGroup)
        .State("joystickCanvasGroup", &UI_Manager::joystickCanvasGroup)
        .Field("levelSelector", &UI_Manager::levelSelector)
        .Field("levelInputField", &UI_Manager::levelInputField)
        .Field("levelLoadBtn", &UI_Manager::levelLoadBtn)
        .Signal("onSettingsPanelClosed", &UI_Manager::onSettingsPanelClosed)
        .Op("OpenResultPanel", &UI_Manager::OpenResultPanel)
        .Op("RestrictUpgradePanel", &UI_Manager::RestrictUpgradePanel)
        .Op("UpdateIngotsText", &UI_Manager::UpdateIngotsText)
        .Op("ControlShop", &UI_Manager::ControlShop)
        .Op("TempLoadLevelClicked", &UI_Manager::TempLoadLevelClicked)
        .State("pauseReasons", &UI_Manager::pauseReasons_)
        .Op("StartGame", &UI_Manager::StartGame)
        .Op("OpenSettingsPanel", &UI_Manager::OpenSettingsPanel)
        .Op("CloseSettingsPanel", &UI_Manager::CloseSettingsPanel)
        .Op("CloseLosePanel", &UI_Manager::CloseLosePanel);
}
GF_REGISTER(UI_Manager)

Event<bool>& UI_Manager::EffectsRestricted() {
    // Built on first use and shared by the whole program, so a listener can subscribe before a
    // UI_Manager exists.
    static Event<bool> event;
    return event;
}

void UI_Manager::OnFirstEnabled() {
    if (Node* panel = upgradePanel.get()) upgradeCanvasGroup = panel->GetComponent<Group>();
    if (Node* stick = joystick.get()) joystickCanvasGroup = stick->GetComponent<Group>();
    // The panel's authored place is where it shows; it waits above the screen until a level-up,
    // and unseen there: a panel taller than the rise would still reach into the screen's top.
    if (Group* group = upgradeCanvasGroup.get()) {
        // The authored position has to be read before the panel is moved. Y grows downwards here,
        // so the rise is subtracted: a panel authored at y 200 waits at y -1300.
        upgradePanelPos = group->position;
        upgradePanelDisabledPos = upgradePanelPos - Vec2(0.0f, kPanelHiddenRise);
        group->position = upgradePanelDisabledPos;
        group->interactable = false;
        group->alpha = 0.0f;
    }
    // The glow plays only at a level-up: the HUD decides, whatever the effect was authored with
    // (its own first enabling may come after this one).
    if (ParticleSystem* vfx = fullXpBarVfx.get()) {
        vfx->main.playOnAwake = false;
        vfx->Stop();
    }
    // This image is also the flag GetUpgradePanelForcedAlpha reads; left on, it would keep the HUD
    // from fading during play.
    if (Image* bar = fakeXpBar.get()) bar->SetEnabled(false);

    if (Button* start = startBtn.get()) start->onClick.AddListener(this, [this] { StartGame(); });
    if (Button* settings = settingsBtn.get())
        settings->onClick.AddListener(this, [this] { OpenSettingsPanel(); });
    if (Button* revive = reviveBtn.get())
        revive->onClick.AddListener(this, [this] {
            // The hero is revived first, then the lose panel gives way to the joystick and the
            // HUD.
            if (PlayerBrain* hero = PlayerBrain::Existing()) hero->Revive();
            CloseLosePanel();
        });
    // The shop button only where the scene has a shop to open.
    if (Button* shop = shopBtn.get()) {
        shop->node()->SetActive(CameraCanvas.get() != nullptr);
        shop->onClick.AddListener(this, [this] { ControlShop(true); });
    }
    if (Button* load = levelLoadBtn.get())
        load->onClick.AddListener(this, [this] { TempLoadLevelClicked(); });
    if (Node* selector = levelSelector.get()) selector->SetActive(DeveloperSelectorAllowed());
    // A level scene started directly has no loader: next and retry then do nothing.
    if (LevelLoader::Existing()) {
        for (Button* b : {nextBtn.get(), retryBtn.get()})
            if (b)
                b->onClick.AddListener(this, [] {
                    // The loader is looked up again at the click instead of being captured, so the
                    // button holds no pointer that could go stale.
                    if (LevelLoader* loader = LevelLoader::Existing()) loader->LoadLevel();
                });
    }
    // Level scenes are numbered by level in the build's list, so the index is the level.
    const std::string level = "Level " + std::to_string(engine().activeSceneIndex());
    for (Label* label : {levelTxt.get(), startLevelTxt.get()})
        if (label) label->SetText(level);
    const SaveData* save = SaveData::Existing();
    UpdateIngotsText(save ? save->GetIngots() : 0);
    GameEvents* events = GameEvents::Existing();
    // The round may already be running when this object is first enabled. The screens are then set
    // here to the same state the OnGameStarted listener below would give them.
    const bool started = events && events->HasRoundStarted();
    if (Node* n = tutorialPanel.get()) n->SetActive(!started);
    for (const Handle<Node>& part : startHiddenParts)
        if (Node* n = part.get()) n->SetActive(started);
    if (started) MoveSettingsToPlay();
    if (!events) return;
    events->OnGameStarted.AddListener(this, [this, events] {
        MoveSettingsToPlay();
        if (Node* n = tutorialPanel.get()) n->SetActive(false);
        for (const Handle<Node>& part : startHiddenParts)
            if (Node* n = part.get()) n->SetActive(true);
        if (Node* n = joystick.get()) n->SetActive(true);
        if (Node* n = hud.get()) n->SetActive(true);
        // A choice still on screen when the round starts keeps play still behind it.
        if (pauseReasons_ != 0) events->ControlPause(true);
    });
}

// Opening is left to a routine, closing is done on the spot. Either call first stops a pending
// opening, so a close within the one second delay cancels it, and a second open starts the delay
// afresh.
void UI_Manager::RestrictUpgradePanel(bool active) {
    StopRoutine(openingRoutine_);
    openingRoutine_ = {};
    if (active) {
        openingRoutine_ = StartRoutine(DelayBeforeOpeningUpgradesPanel());
        return;
    }
    EffectsRestricted().Raise(true);
    // Only the choice's own reason is dropped: if settings still holds play, it stays paused.
    HoldPause(PauseReason::UpgradeChoice, false);
    SetChoiceScreen(false);
    if (ParticleSystem* vfx = fullXpBarVfx.get()) vfx->Stop();
    SlidePanel(upgradePanelDisabledPos, kPanelSlideSeconds, Ease::OutCubic);
    if (XpProgress* xp = XpProgress::Existing()) {
        // The opening routine switched calculateXp off; the bar is reset before counting is let
        // back on.
        xp->ResetXpBar();
        xp->calculateXp = true;
    }
    // Lifts the hold that ForceFadeIn(true) set at opening. Without this SetFadedHud would go on
    // refusing every request and the HUD would never fade again.
    if (UI_HudFadeControl* fade = UI_HudFadeControl::Existing()) fade->forcedFadedIn = false;
}

Routine UI_Manager::DelayBeforeOpeningUpgradesPanel() {
    if (XpProgress* xp = XpProgress::Existing()) xp->calculateXp = false;
    if (ParticleSystem* vfx = fullXpBarVfx.get()) vfx->Play();
    // Heard in the second before the effects go quiet behind the choice.
    cues::OneShotSound().Raise(kLevelUpSound);
    FillUpgradeCards();
    // Zero seconds puts the panel at its hidden place at once and cancels a slide out still under
    // way, so the coming slide starts from the right spot.
    SlidePanel(upgradePanelDisabledPos, 0.0f, Ease::Linear);
    // Counted in real time, so slowed or stopped game time cannot stretch the wait.
    co_await WaitRealSeconds{kPanelOpenDelay};
    if (UI_HudFadeControl* fade = UI_HudFadeControl::Existing()) fade->ForceFadeIn(true);
    EffectsRestricted().Raise(false);
    HoldPause(PauseReason::UpgradeChoice, true);
    SetChoiceScreen(true);
    // The alpha is 0 from the setup or from the end of the last slide out, so it must be raised
    // before the panel moves into view.
    if (Group* panel = upgradeCanvasGroup.get()) panel->alpha = 1.0f;
    SlidePanel(upgradePanelPos, kPanelSlideSeconds, Ease::InCubic);
}

void UI_Manager::FillUpgradeCards() {
    UpgradeHandler* handler = UpgradeHandler::Existing();
    if (!handler) return;
    const std::array<UpgradeHandler::Offer, 3> offers = handler->AssignNewUpgrades();
    // Bounded by both sizes: with two cards set up, the third offer is simply not shown. A card
    // whose offer has no upgrade keeps its earlier content.
    for (size_t i = 0; i < offers.size() && i < upgradeElements.size(); ++i) {
        UI_UpgradeElement* card = upgradeElements[i].get();
        if (card && offers[i].upgrade) card->FillUpgrade(*offers[i].upgrade, offers[i].lvl);
    }
}

// The choice's screen: the HUD parts that would clutter it go, the joystick lets go of the
// finger, the cards take it, and the fake full bar holds the faded HUD visible.
void UI_Manager::SetChoiceScreen(bool shown) {
    // Closing switches every listed part on, whatever its state was before the choice opened.
    for (const Handle<Node>& part : hudSubParts)
        if (Node* n = part.get()) n->SetActive(!shown);
    if (Group* stick = joystickCanvasGroup.get()) stick->interactable = !shown;
    if (Group* cards = upgradeCanvasGroup.get()) cards->interactable = shown;
    if (Image* bar = fakeXpBar.get()) bar->SetEnabled(shown);
}

void UI_Manager::SlidePanel(Vec2 to, float seconds, Ease ease) {
    // The running slide has to go first, or two tweens would write the same position.
    panelSlide_.Kill();
    // The tween outlives this call, so its callbacks hold the handle and ask it again at each step
    // instead of keeping the raw pointer.
    Handle<Group> group = upgradeCanvasGroup;
    Group* panel = group.get();
    if (!panel) return;
    if (seconds <= 0.0f) {
        panel->position = to;
        return;
    }
    // Runs in real time because the slide in happens while the round is paused.
    panelSlide_ = TweenSystem::Of(engine())
                      .Value(this, Vec3(panel->position, 0.0f), Vec3(to, 0.0f), seconds,
                             [group](Vec3 p) {
                                 if (Group* g = group.get()) g->position = Vec2(p);
                             })
                      .SetEase(ease)
                      .SetRealTime(true);
    // The destination tells a slide out from a slide in. The alpha drops only on completion, so
    // the panel stays visible while it leaves. The exact comparison holds because callers pass the
    // stored field itself.
    if (to == upgradePanelDisabledPos)
        panelSlide_.OnComplete([group] {
            if (Group* g = group.get()) g->alpha = 0.0f;
        });
}

float UI_Manager::GetUpgradePanelForcedAlpha() const {
    const Image* bar = fakeXpBar.get();
    return bar && bar->enabled() ? 1.0f : 0.0f;
}

void UI_Manager::UpdateIngotsText(int32_t ingotsCount) {
    const std::string text = std::to_string(ingotsCount);
    for (Label* label : {ingotTxt.get(), startIngotTxt.get()})
        if (label) label->SetText(text);
}

void UI_Manager::ControlShop(bool shop) {
    if (Node* n = overlayCanvas.get()) n->SetActive(!shop);
    if (Node* n = CameraCanvas.get()) n->SetActive(shop);
}

bool UI_Manager::DeveloperSelectorAllowed() {
    const LevelLoader* loader = LevelLoader::Existing();
    if (!loader || !loader->isDev) return false;
    const int index = Engine::Current().activeSceneIndex();
    // Scene 0 is not a level. With five scenes in the build the levels are 1 to 4.
    return index >= 1 && index < Engine::Current().sceneCount();
}

void UI_Manager::TempLoadLevelClicked() {
    // Checked again here because the method is also registered as an operation and does not depend
    // on the selector being visible.
    if (!DeveloperSelectorAllowed()) return;
    const TextInput* field = levelInputField.get();
    const std::string text = field ? field->text : std::string();
    if (text.empty()) {
        engine().LoadScene(engine().activeSceneIndex());
        return;
    }
    int level = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, level);
    // The whole text must be a number: "3a" stops early, while " 3" and a value too large for an
    // int report an error. All are dropped silently; "-3" parses and is turned away by the range
    // check below.
    if (error != std::errc() || stop != end) return;
    if (level < 1 || level >= engine().sceneCount()) {
        log::Error("level selector: {} is not a level scene (1..{})", level,
                   engine().sceneCount() - 1);
        return;
    }
    if (SaveData* save = SaveData::Existing()) save->ManualLevelIndexSetup(level);
    engine().LoadScene(level);
}

void UI_Manager::MoveSettingsToPlay() {
    Node* inPlay = hud.get();
    if (!inPlay) return;
    if (Button* b = settingsBtn.get()) b->node()->SetParent(inPlay, false);
    // The panel goes beside the HUD, not into it: OpenSettingsPanel switches the HUD off, and a
    // panel inside would vanish with it. The button does go inside, so it hides along with the
    // HUD.
    if (Node* panel = settingsPanel.get(); panel && inPlay->parent())
        panel->SetParent(inPlay->parent(), false);
}

void UI_Manager::OpenSettingsPanel() {
    if (Node* panel = settingsPanel.get()) panel->SetActive(true);
    const GameEvents* events = GameEvents::Existing();
    // Before the round no pause reason is taken, as the level is still frozen; only the start
    // screen makes way.
    if (!events || !events->HasRoundStarted()) {
        if (Node* n = tutorialPanel.get()) n->SetActive(false);
        return;
    }
    if (Node* n = hud.get()) n->SetActive(false);
    HoldPause(PauseReason::Settings, true);
}

void UI_Manager::CloseSettingsPanel() {
    if (Node* panel = settingsPanel.get()) panel->SetActive(false);
    const GameEvents* events = GameEvents::Existing();
    if (events && events->HasRoundStarted()) {
        if (Node* n = hud.get()) n->SetActive(true);
        HoldPause(PauseReason::Settings, false);
    } else if (Node* n = tutorialPanel.get()) {
        n->SetActive(true);
    }
    // Raised last and on both paths, before and during a round. UI_Joystick listens to it to read
    // its setting again.
    onSettingsPanelClosed.Raise();
}

// Each reason is one bit. Settings over a pending choice gives 1 | 2 = 3; releasing settings
// leaves 3 & ~1 = 2, not zero, so play stays paused. Before the round only the bits change, and
// the OnGameStarted listener applies what is left of them.
void UI_Manager::HoldPause(PauseReason reason, bool hold) {
    const auto bit = static_cast<int32_t>(reason);
    pauseReasons_ = hold ? (pauseReasons_ | bit) : (pauseReasons_ & ~bit);
    GameEvents* events = GameEvents::Existing();
    if (events && events->HasRoundStarted()) events->ControlPause(pauseReasons_ != 0);
}

bool UI_Manager::IsPausedFor(PauseReason reason) const {
    return (pauseReasons_ & static_cast<int32_t>(reason)) != 0;
}

void UI_Manager::StartGame() {
    GameEvents* events = GameEvents::Existing();
    // A second press, or a press after another starter has begun the round, does nothing.
    if (!events || events->HasRoundStarted()) return;
    events->StartRound();
}

// By value: an operation's arguments are read into values of its parameter types.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void UI_Manager::OpenResultPanel(bool win, std::vector<UpgradeID> playerUpgrades,
                                 int32_t enemiesSlain, int32_t xpGained, int32_t ingotsCollected) {
    if (Node* n = joystick.get()) n->SetActive(false);
    if (Node* n = hud.get()) n->SetActive(false);
    if (Node* panel = (win ? winPanel : losePanel).get()) panel->SetActive(true);
    if (UI_WinLosePanel* panels = UI_WinLosePanel::Existing()) {
        // The win menu takes xp, ingots and enemies in that order, unlike this method's own
        // parameters. All three are int32_t here, so a mix-up would be easy to miss. The lose menu
        // gets only the upgrades.
        if (win)
            panels->UpdateWinMenu(playerUpgrades, xpGained, ingotsCollected, enemiesSlain);
        else
            panels->UpdateLoseMenu(playerUpgrades);
    }
    log::Info("result panel: {} (upgrades {}, enemies {}, xp {}, ingots {})", win ? "won" : "lost",
              playerUpgrades.size(), enemiesSlain, xpGained, ingotsCollected);
}

// Undoes what OpenResultPanel did for a lost round: the same three nodes are switched back.
void UI_Manager::CloseLosePanel() {
    if (Node* n = losePanel.get()) n->SetActive(false);
    if (Node* n = joystick.get()) n->SetActive(true);
    if (Node* n = hud.get()) n->SetActive(true);
}

}  // namespace gf
