/*
 * Runs a level's round from the frozen opening to the result and announces each step. Signals on
 * the instance serve the level's own objects, while the static stage and result events are shared
 * by the whole program and can be heard without an instance. Two flags record whether the round
 * has started and whether it is over; the second lets only one result through until a revival
 * clears it.
 */
#include "framework/game_events.h"

#include "framework/save_data.h"
#include "platform/reflect/type_builder.h"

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

Event<int32_t>& GameEvents::StageStarted() {
    static Event<int32_t> stage;
    return stage;
}

Event<int32_t>& GameEvents::StageCompleted() {
    static Event<int32_t> stage;
    return stage;
}

Event<int32_t>& GameEvents::StageFailed() {
    static Event<int32_t> stage;
    return stage;
}

Event<bool>& GameEvents::ResultDue() {
    static Event<bool> due;
    return due;
}

void GameEvents::OnInstanceCreated() {
    // A level opens frozen: nothing driven by game time moves until the start button.
    engine().time().timeScale = 0.0f;
    // Every enemy of a level joins these when it enters the fight: room for a full crowd now.
    OnPlayerLost.Reserve(kEnemyListeners);
    OnPlayerRevived.Reserve(kEnemyListeners);
}

void GameEvents::OnFirstEnabled() {
    // A scene opened without the bootstrap (a development scene) has no save to name the stage.
    if (SaveData* save = SaveData::Existing()) StageStarted().Raise(save->GetLevel());
}

// Time is released before the start is announced, so listeners already see the running speed. The
// started flag is set after the raise, so during it they still read false.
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
    // The first result stands: if the hero dies just after winning, the second call changes
    // nothing.
    if (_roundIsOver) return;
    _roundIsOver = true;
    OnGameEnded.Raise();
    SaveData* save = SaveData::Existing();
    // Read once, before the save is touched, so the stage events name the level just played.
    // Without a save it counts as level 1.
    const int level = save ? save->GetLevel() : 1;
    if (win) {
        StageCompleted().Raise(level);
        OnPlayerWon.Raise();
        // Saved after the listeners have run, so they still find the save as it was during the
        // round.
        if (save) save->SaveLevelFinished();
    } else {
        StageFailed().Raise(level);
        OnPlayerLost.Raise();
    }
    StartRoutine(SendWinDataToUI(win));
}

Routine GameEvents::SendWinDataToUI(bool win) {
    // The delay keeps the result back while the end-of-round listeners have already reacted; `win`
    // is held by value, so it survives the wait.
    co_await WaitSeconds{kResultDelay};
    ResultDue().Raise(win);
}

void GameEvents::EndGamne() {
    EndRound(true);
}

// Resuming sets full speed, not the speed before the pause: a scale of 0.5 comes back as 1.
void GameEvents::ControlPause(bool pause) {
    engine().time().timeScale = pause ? 0.0f : 1.0f;
}

void GameEvents::PlayerRevived() {
    // Reopened before the raise, so the round can be ended again, even by a listener. The started
    // flag stays as it was.
    _roundIsOver = false;
    OnPlayerRevived.Raise();
}

}  // namespace gf
