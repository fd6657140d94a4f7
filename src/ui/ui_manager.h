// The HUD: panels of the round (start, in-play, upgrade choice, result) and what opens and
// closes them. The start screen shows over the frozen level until the round starts, by its
// button or by a development scene's own starter: it closes on the round's start, however that
// comes. At a level-up the bar glows for a real second, then play stops and the three cards
// slide in; a card taken slides them out and lets play run again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/upgrade_id.h"
#include "platform/events/event.h"
#include "platform/math/math.h"
#include "platform/routines/routine.h"
#include "platform/scene/singleton.h"
#include "platform/tween/tween_system.h"

namespace gf {

template <class T>
class TypeBuilder;
class Button;
class Group;
class Image;
class Label;
class ParticleSystem;
class TextInput;
class UI_UpgradeElement;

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

    /// true: the bar is full or a free start offer is due; the cards are filled and the bar
    /// glows at once, and a real second later play stops and the panel slides in. false: a
    /// card was taken; the panel slides out and play runs again (in a started round).
    void RestrictUpgradePanel(bool active);
    /// 1 while the upgrade choice is on screen (the fake full bar is on), else 0: the HUD fade
    /// adds it, so the faded parts show whole behind the cards.
    float GetUpgradePanelForcedAlpha() const;
    /// The ingot controller after each pickup.
    void UpdateIngotsText(int32_t ingotsCount);
    /// true: the shop's canvas replaces the play overlay. The shop is left by reloading.
    void ControlShop(bool shop);
    /// Developer level selector: an empty field reloads this scene, a level number opens that
    /// level, anything else is ignored. Only in development builds.
    void TempLoadLevelClicked();
    /// A development build (the level loader's own switch) in a level scene.
    static bool DeveloperSelectorAllowed();

    /// The effects bus goes silent (false) while the upgrade choice is on screen and back to
    /// its play level (true) when a card is taken; the audio side plays it on the mixer.
    static Event<bool>& EffectsRestricted();

    /// The hidden position of the upgrade panel: this far above its shown one, reference pixels.
    static constexpr float kPanelHiddenRise = 1500.0f;
    static constexpr float kPanelOpenDelay = 1.0f;
    static constexpr float kPanelSlideSeconds = 0.7f;

    /// The sound list's clip played when the bar fills.
    static constexpr const char* kLevelUpSound = "LevelUp";

    void OnFirstEnabled() override;

    Handle<Node> upgradePanel;
    Handle<Node> joystick;
    Handle<Node> hud;
    Handle<Node> winPanel;
    Handle<Node> losePanel;
    /// The start screen shown before the round starts.
    Handle<Node> tutorialPanel;
    Handle<Node> settingsPanel;
    /// HUD parts hidden while the upgrade choice is shown.
    std::vector<Handle<Node>> hudSubParts;
    /// In-play parts the start screen stands in for (its own level label and ingot count),
    /// hidden until the round starts. The in-play HUD itself stays on, so what lives in it
    /// (the experience bar, the power-up strip) is set up with the level.
    std::vector<Handle<Node>> startHiddenParts;
    /// The screen-space canvas of play, and the shop's canvas (none: no shop button).
    Handle<Node> overlayCanvas;
    Handle<Node> CameraCanvas;
    Handle<Button> startBtn;
    Handle<Button> shopBtn;
    Handle<Button> settingsBtn;
    Handle<Button> nextBtn;
    Handle<Button> retryBtn;
    Handle<Button> reviveBtn;
    /// The level ("Level N") and the ingot count, in play and on the start screen.
    Handle<Label> levelTxt;
    Handle<Label> ingotTxt;
    Handle<Label> startLevelTxt;
    Handle<Label> startIngotTxt;
    Handle<ParticleSystem> fullXpBarVfx;
    Handle<Image> fakeXpBar;
    /// The three cards of the upgrade panel.
    std::vector<Handle<UI_UpgradeElement>> upgradeElements;
    Vec2 upgradePanelPos{0.0f};
    Vec2 upgradePanelDisabledPos{0.0f};
    Handle<Group> upgradeCanvasGroup;
    Handle<Group> joystickCanvasGroup;
    /// The developer level selector: its panel (shown only where it may be used), field and button.
    Handle<Node> levelSelector;
    Handle<TextInput> levelInputField;
    Handle<Button> levelLoadBtn;

    /// Raised by the settings panel when it closes (the sound setting may have changed).
    Event<> onSettingsPanelClosed;

private:
    /// When the round starts the settings button and panel join the in-play screen.
    void MoveSettingsToPlay();
    Routine DelayBeforeOpeningUpgradesPanel();
    void FillUpgradeCards();
    /// Moves the panel to `to` over `seconds` of real time (0: at once), cancelling a slide.
    void SlidePanel(Vec2 to, float seconds, Ease ease);
    void SetChoiceScreen(bool shown);

    RoutineId openingRoutine_{};
    TweenRef panelSlide_;

    int32_t pauseReasons_ = 0;
};

}  // namespace gf
