// The round's event hub: freezes a freshly loaded level, starts the round, ends it once as won
// or lost, pauses for menus, reopens it after a revive, and signals five seconds into the round.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/events/event.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;

class GameEvents final : public Singleton<GameEvents> {
    GF_TYPE(GameEvents)

public:
    static void Describe(TypeBuilder<GameEvents>& t);

    Event<> OnGameStarted;
    Event<> OnGameEnded;
    Event<> OnPlayerWon;
    Event<> OnPlayerLost;
    Event<> OnPlayerRevived;
    Event<> OnFiveSecondsPassed;

    // For the layers above, which listen for the program's whole run: the stage (the level
    // number) entered, won and lost, raised where the round's own events are; and the result
    // panel due, kResultDelay after the end, with whether the round was won.
    static Event<int32_t>& StageStarted();
    static Event<int32_t>& StageCompleted();
    static Event<int32_t>& StageFailed();
    static Event<bool>& ResultDue();

    void StartRound();
    void EndRound(bool win);
    /// The same as EndRound(true); for a scene button.
    void EndGamne();
    void ControlPause(bool pause);
    void PlayerRevived();
    bool HasRoundStarted() const { return _roundHasStarted; }

    void OnFirstEnabled() override;

    /// Seconds of game time between the start of the round and OnFiveSecondsPassed.
    static constexpr float kFiveSeconds = 5.0f;
    /// The events every enemy of a level joins keep room for this many listeners, as many as
    /// the crowd holds agents, so that no enemy's joining reaches the heap mid-fight.
    static constexpr size_t kEnemyListeners = 1024;
    /// Seconds of game time between the end of the round and the result panel.
    static constexpr float kResultDelay = 1.1f;

protected:
    void OnInstanceCreated() override;

private:
    void InvokeSecondsPassed();
    Routine SendWinDataToUI(bool win);

    bool _roundIsOver = false;
    bool _roundHasStarted = false;
};

/// Holds the joystick-setting event that nothing raises yet.
class GameSystemEvents final : public Singleton<GameSystemEvents> {
    GF_TYPE(GameSystemEvents)

public:
    static void Describe(TypeBuilder<GameSystemEvents>& t);
    Event<bool> JoyStickSettingChange;
};

}  // namespace gf
