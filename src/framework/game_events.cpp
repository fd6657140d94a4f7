#include "framework/game_events.h"

#include "analytics/analytics_tracker.h"
#include "framework/save_data.h"
#include "level_flow/ai_manager.h"
#include "platform/reflect/type_builder.h"
#include "progression/ingots_controller.h"
#include "progression/upgrade_handler.h"
#include "progression/xp_progress.h"
#include "ui/ui_manager.h"

namespace gf {

void GameEvents::Describe(TypeBuilder<GameEvents>& t) {
    t.Signal("OnGameStarted", &GameEvents::OnGameStarted)
        .Signal("OnGameEnded", &GameEvents::OnGameEnded)
        .Signal("OnPlayerWon", &GameEvents::OnPlayerWon)
        .Signal("OnPlayerLost", &GameEvents::OnPlayerLost)
        .Signal("OnPlayerRevived", &GameEvents::OnPlayerRevived)
        .Signal("OnFiveSecondsPassed", &GameEvents::OnFiveSecondsPassed)
        .State("_roundIsOver", &GameEvents::_roundIsOver)
        .State("_roundHasStarted", &GameEvents::_roundHasStarted)
        .Op("StartRound", &GameEvents::StartRound)
        .Op("EndRound", &GameEvents::EndRound)
        .Op("EndGamne", &GameEvents::EndGamne)
        .Op("ControlPause", &GameEvents::ControlPause)
        .Op("PlayerRevived", &GameEvents::PlayerRevived)
        .Op("HasRoundStarted", &GameEvents::HasRoundStarted);
}
GF_REGISTER(GameEvents)

void GameSystemEvents::Describe(TypeBuilder<GameSystemEvents>& t) {
    t.Signal("JoyStickSettingChange", &GameSystemEvents::JoyStickSettingChange);
}
GF_REGISTER(GameSystemEvents)

void GameEvents::OnInstanceCreated() {
    // A level opens frozen: nothing driven by game time moves until the start button.
    engine().time().timeScale = 0.0f;
}

void GameEvents::OnFirstEnabled() {
    // A scene opened without the bootstrap (a development scene) has no tracker to tell.
    SaveData* save = SaveData::Instance();
    AnalyticsTracker* tracker = AnalyticsTracker::Instance();
    if (save && tracker) tracker->TrackStartStage(save->GetLevel());
}

void GameEvents::StartRound() {
    engine().time().timeScale = 1.0f;
    CallLater(kFiveSeconds, [this] { InvokeSecondsPassed(); });
    OnGameStarted.Raise();
    _roundHasStarted = true;
}

void GameEvents::InvokeSecondsPassed() {
    OnFiveSecondsPassed.Raise();
}

void GameEvents::EndRound(bool win) {
    if (_roundIsOver) return;
    _roundIsOver = true;
    OnGameEnded.Raise();
    SaveData* save = SaveData::Instance();
    const int level = save ? save->GetLevel() : 1;
    AnalyticsTracker* tracker = AnalyticsTracker::Instance();
    if (win) {
        if (tracker) tracker->TrackCompleteStage(level);
        OnPlayerWon.Raise();
        if (save) save->SaveLevelFinished();
    } else {
        if (tracker) tracker->TrackFailStage(level);
        OnPlayerLost.Raise();
    }
    StartRoutine(SendWinDataToUI(win));
}

Routine GameEvents::SendWinDataToUI(bool win) {
    co_await WaitSeconds{kResultDelay};
    // Each reader belongs to the level scene; a scene built without one reports zero for it.
    const std::vector<UpgradeID> upgrades = UpgradeHandler::Existing()
                                                ? UpgradeHandler::Existing()->GetPlayerUpgrades()
                                                : std::vector<UpgradeID>{};
    const int slain = Ai_Manager::Existing() ? Ai_Manager::Existing()->GetEnemiesSlainCount() : 0;
    const int xp = XpProgress::Existing() ? XpProgress::Existing()->GetTotalXpGained() : 0;
    const int ingots =
        IngotsController::Existing() ? IngotsController::Existing()->collectedIngotsCount : 0;
    UI_Manager::Instance()->OpenResultPanel(win, upgrades, slain, xp, ingots);
}

void GameEvents::EndGamne() {
    EndRound(true);
}

void GameEvents::ControlPause(bool pause) {
    engine().time().timeScale = pause ? 0.0f : 1.0f;
}

void GameEvents::PlayerRevived() {
    _roundIsOver = false;
    OnPlayerRevived.Raise();
}

}  // namespace gf
