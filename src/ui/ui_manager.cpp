#include "ui/ui_manager.h"

#include <string>

#include "framework/game_events.h"
#include "framework/level_loader.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/widgets/button.h"
#include "platform/widgets/label.h"
#include "player/player_brain.h"
#include "ui/ui_win_lose_panel.h"

namespace gf {

void UI_Manager::Describe(TypeBuilder<UI_Manager>& t) {
    t.Field("joystick", &UI_Manager::joystick)
        .Field("hud", &UI_Manager::hud)
        .Field("winPanel", &UI_Manager::winPanel)
        .Field("losePanel", &UI_Manager::losePanel)
        .Field("tutorialPanel", &UI_Manager::tutorialPanel)
        .Field("settingsPanel", &UI_Manager::settingsPanel)
        .Field("startBtn", &UI_Manager::startBtn)
        .Field("settingsBtn", &UI_Manager::settingsBtn)
        .Field("nextBtn", &UI_Manager::nextBtn)
        .Field("retryBtn", &UI_Manager::retryBtn)
        .Field("reviveBtn", &UI_Manager::reviveBtn)
        .Field("levelTxt", &UI_Manager::levelTxt)
        .Signal("onSettingsPanelClosed", &UI_Manager::onSettingsPanelClosed)
        .Op("OpenResultPanel", &UI_Manager::OpenResultPanel)
        .State("pauseReasons", &UI_Manager::pauseReasons_)
        .Op("StartGame", &UI_Manager::StartGame)
        .Op("OpenSettingsPanel", &UI_Manager::OpenSettingsPanel)
        .Op("CloseSettingsPanel", &UI_Manager::CloseSettingsPanel)
        .Op("CloseLosePanel", &UI_Manager::CloseLosePanel);
}
GF_REGISTER(UI_Manager)

void UI_Manager::OnFirstEnabled() {
    if (Button* start = startBtn.get()) start->onClick.AddListener(this, [this] { StartGame(); });
    if (Button* settings = settingsBtn.get())
        settings->onClick.AddListener(this, [this] { OpenSettingsPanel(); });
    if (Button* revive = reviveBtn.get())
        revive->onClick.AddListener(this, [this] {
            if (PlayerBrain* hero = PlayerBrain::Existing()) hero->Revive();
            CloseLosePanel();
        });
    // A level scene started directly has no loader: next and retry then do nothing.
    if (LevelLoader::Existing()) {
        for (Button* b : {nextBtn.get(), retryBtn.get()})
            if (b)
                b->onClick.AddListener(this, [] {
                    if (LevelLoader* loader = LevelLoader::Existing()) loader->LoadLevel();
                });
    }
    // Level scenes are numbered by level in the build's list, so the index is the level.
    if (Label* level = levelTxt.get())
        level->SetText("Level " + std::to_string(engine().activeSceneIndex()));
    GameEvents* events = GameEvents::Existing();
    const bool started = events && events->HasRoundStarted();
    if (Node* n = tutorialPanel.get()) n->SetActive(!started);
    if (started) MoveSettingsToPlay();
    if (!events) return;
    events->OnGameStarted.AddListener(this, [this] {
        MoveSettingsToPlay();
        if (Node* n = tutorialPanel.get()) n->SetActive(false);
        if (Node* n = joystick.get()) n->SetActive(true);
        if (Node* n = hud.get()) n->SetActive(true);
    });
}

void UI_Manager::MoveSettingsToPlay() {
    Node* inPlay = hud.get();
    if (!inPlay) return;
    if (Button* b = settingsBtn.get()) b->node()->SetParent(inPlay, false);
    if (Node* panel = settingsPanel.get(); panel && inPlay->parent())
        panel->SetParent(inPlay->parent(), false);
}

void UI_Manager::OpenSettingsPanel() {
    if (Node* panel = settingsPanel.get()) panel->SetActive(true);
    const GameEvents* events = GameEvents::Existing();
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
    onSettingsPanelClosed.Raise();
}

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
        if (win)
            panels->UpdateWinMenu(playerUpgrades, xpGained, ingotsCollected, enemiesSlain);
        else
            panels->UpdateLoseMenu(playerUpgrades);
    }
    log::Info("result panel: {} (upgrades {}, enemies {}, xp {}, ingots {})", win ? "won" : "lost",
              playerUpgrades.size(), enemiesSlain, xpGained, ingotsCollected);
}

void UI_Manager::CloseLosePanel() {
    if (Node* n = losePanel.get()) n->SetActive(false);
    if (Node* n = joystick.get()) n->SetActive(true);
    if (Node* n = hud.get()) n->SetActive(true);
}

}  // namespace gf
