// The HUD: panels of the round (start, in-play, result) and what opens and closes them. The
// start screen shows over the frozen level until the round starts, by its button or by a
// development scene's own starter: it closes on the round's start, however that comes.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/upgrade_id.h"
#include "platform/events/event.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Button;
class Label;

/// Why play is held still during a round. Play runs again only when no reason remains: closing
/// the settings panel over a pending upgrade choice leaves the game paused behind the choice.
enum class PauseReason : uint8_t { Settings = 1, UpgradeChoice = 2 };

class UI_Manager final : public Singleton<UI_Manager> {
    GF_TYPE(UI_Manager)

public:
    static void Describe(TypeBuilder<UI_Manager>& t);

    void OpenResultPanel(bool win, std::vector<UpgradeID> playerUpgrades, int32_t enemiesSlain,
                         int32_t xpGained, int32_t ingotsCollected);
    /// The start button: the round starts, and the start screen gives way to the in-play HUD.
    void StartGame();
    /// After the revive button: the lose panel gives way to the in-play HUD.
    void CloseLosePanel();

    /// The settings button. Before the round it stands in for the start screen; during the
    /// round it hides the HUD and holds play still.
    void OpenSettingsPanel();
    /// The settings panel's close button; raises `onSettingsPanelClosed` after the screens change.
    void CloseSettingsPanel();

    /// Holds or releases one reason for stopping game time. Time is only touched in a started
    /// round: before it the level stays frozen whatever the panels do.
    void HoldPause(PauseReason reason, bool hold);
    bool IsPausedFor(PauseReason reason) const;

    void OnFirstEnabled() override;

    Handle<Node> joystick;
    Handle<Node> hud;
    Handle<Node> winPanel;
    Handle<Node> losePanel;
    /// The start screen shown before the round starts.
    Handle<Node> tutorialPanel;
    Handle<Node> settingsPanel;
    Handle<Button> startBtn;
    Handle<Button> settingsBtn;
    Handle<Button> nextBtn;
    Handle<Button> retryBtn;
    Handle<Button> reviveBtn;
    Handle<Label> levelTxt;

    /// Raised by the settings panel when it closes (the sound setting may have changed).
    Event<> onSettingsPanelClosed;

private:
    /// When the round starts the settings button and panel join the in-play screen.
    void MoveSettingsToPlay();

    int32_t pauseReasons_ = 0;
};

}  // namespace gf
