// The settings panel as the HUD holds it: switches that save at a tap and slide on real time,
// the joystick picture that follows its setting when the panel closes, and the pause reasons
// that keep play still while anything still asks for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/game_events.h"
#include "framework/save_data.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/node.h"
#include "platform/widgets/button.h"
#include "platform/widgets/group.h"
#include "platform/widgets/image.h"
#include "scene_fixture.h"
#include "ui/ui_joystick.h"
#include "ui/ui_manager.h"
#include "ui/ui_settings_panel.h"
#include "ui/ui_settings_toggle_btn.h"

namespace gf {
namespace {

using Setting = SaveData::Setting;

// Builds a HUD in code, so that tests can work it through button clicks and simulated frames and
// then read back the saved settings, the knob images, the time scale and which nodes are active.
// The constructor takes the saved states first, because they must be in place before the save
// store exists, and turns the HUD on only once it is wired. Time stands at 0 until StartRound, so
// a test that expects running play calls that before opening or closing the panel. The pause tests
// also hold reasons on the manager directly, without going through a button.
struct SettingsFixture {
    /// Saved states of joystick, vibration and sound before the panel first comes up.
    explicit SettingsFixture(int joystickState = 0, int vibrationState = 0, int soundState = 1) {
        Prefs& prefs = f.engine().prefs();
        // The preferences go in before SaveData is added, so whatever the store reads as it comes
        // up is already the state the test asked for.
        prefs.SetInt(SaveData::FIRST_PLAY, 1);
        prefs.SetInt("JoystickState", joystickState);
        prefs.SetInt("VibrationState", vibrationState);
        prefs.SetInt("SoundState", soundState);
        save = f.Spawn("Save")->AddComponent<SaveData>();
        events = f.Spawn("Round")->AddComponent<GameEvents>();

        Node* root = f.Spawn("HUD");
        // The HUD stays inactive until its fields are filled, so code that runs on activation
        // meets a fully wired manager.
        root->SetActive(false);
        ui = root->AddComponent<UI_Manager>();
        inPlay = f.Spawn("InPlay", root);
        start = f.Spawn("StartScreen", root);
        settingsButton = f.Spawn("SettingsButton", start)->AddComponent<Button>();
        panelNode = f.Spawn("SettingsPanel", root);
        // The panel keeps its own inactive state when the root is switched on, so it first comes
        // up in Open().
        panelNode->SetActive(false);
        panel = panelNode->AddComponent<UI_SettingsPanel>();
        // The tests' waits depend on this length: three frames must fall short of it, and 0.4
        // seconds must outlast it.
        panel->toggleMovementDuration = 0.25f;
        close = f.Spawn("Close", panelNode)->AddComponent<Button>();
        panel->closePanelBtn = close;
        // This order fixes the indices used throughout: 0 is joystick, 1 is vibration, 2 is sound.
        // taps[i] and toggles[i] sit on the same node, so reordering the list would break the
        // assignments below and the tests.
        for (Setting s : {Setting::Joystick, Setting::Vibration, Setting::Sound}) {
            Node* toggleNode = f.Spawn("Toggle", panelNode);
            auto* tap = toggleNode->AddComponent<Button>();
            auto* toggle = toggleNode->AddComponent<UI_SettingsToggleBtn>();
            toggle->setting = s;
            toggle->toggleBtnImage = f.Spawn("Knob", toggleNode)->AddComponent<Image>();
            taps.push_back(tap);
            toggles.push_back(toggle);
        }
        panel->joystickBtn = taps[0];
        panel->vibrationBtn = taps[1];
        panel->soundBtn = taps[2];
        panel->joystickToggleBtn = toggles[0];
        panel->vibrationToggleBtn = toggles[1];
        panel->soundToggleBtn = toggles[2];
        ui->hud = inPlay;
        ui->tutorialPanel = start;
        ui->settingsPanel = panelNode;
        ui->settingsBtn = settingsButton;

        // The joystick has its own root beside the HUD, and is activated after it, so the manager
        // is already up by then.
        Node* stick = f.Spawn("UI");
        stick->SetActive(false);
        stickGroup = stick->AddComponent<Group>();
        stick->AddComponent<UI_Joystick>();
        root->SetActive(true);
        stick->SetActive(true);
        f.Frames(1);
    }

    Image* knob(int i) const { return toggles[i]->toggleBtnImage.get(); }
    int saved(Setting s) const { return save->GetSettingState(s); }
    float scale() { return f.time().timeScale; }
    void StartRound() {
        events->StartRound();
        f.Frames(1);
    }
    // Goes through the real button rather than the manager's method, so the click wiring is tested
    // as well.
    void Open() {
        settingsButton->Click();
        f.Frames(1);
    }
    void Close() {
        close->Click();
        f.Frames(1);
    }

    // Declared first, so it is destroyed last; the raw pointers below refer to objects spawned in
    // its scene and are good only while it lives.
    test::SceneFixture f;
    SaveData* save = nullptr;
    GameEvents* events = nullptr;
    UI_Manager* ui = nullptr;
    Node* inPlay = nullptr;
    Node* start = nullptr;
    Node* panelNode = nullptr;
    Button* settingsButton = nullptr;
    Button* close = nullptr;
    UI_SettingsPanel* panel = nullptr;
    std::vector<Button*> taps;
    std::vector<UI_SettingsToggleBtn*> toggles;
    Group* stickGroup = nullptr;
};

TEST(SettingsPanel, EachSwitchFirstShowsItsSavedStateWithoutSavingAnything) {
    struct Case {
        int joystick, vibration, sound;
    };
    // Across the three cases each switch is seen both on and off: joystick 0, 1, 1, vibration 0,
    // 1, 0 and sound 1, 0, 1.
    for (Case c : {Case{0, 0, 1}, Case{1, 1, 0}, Case{1, 0, 1}}) {
        SettingsFixture s(c.joystick, c.vibration, c.sound);
        // Open() runs a single frame, too short for a slide, so the knob has to be placed at its
        // saved side outright.
        s.Open();
        const int states[] = {c.joystick, c.vibration, c.sound};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const bool on = states[i] != 0;
            EXPECT_EQ(s.knob(i)->position,
                      on ? s.toggles[i]->onAnchored : s.toggles[i]->offAnchored);
            EXPECT_EQ(s.knob(i)->color, on ? s.panel->greenToggleColor : s.panel->greyToggleColor);
        }
        // Showing a state must not go through the tap's path, which would flip the saved value,
        // for example joystick 0 to 1.
        EXPECT_EQ(s.saved(Setting::Joystick), c.joystick);
        EXPECT_EQ(s.saved(Setting::Vibration), c.vibration);
        EXPECT_EQ(s.saved(Setting::Sound), c.sound);
    }
}

// The state is saved at the tap, not at the slide's end; switching off greys the knob at once,
// switching on greens it only when the knob arrives. The slide runs while play is paused.
TEST(SettingsPanel, ATapSavesAtOnceAndTheKnobSlidesOnRealTime) {
    SettingsFixture s(0, 0, 1);
    s.StartRound();
    s.Open();
    // Game time must be at a standstill here, or the slide below would prove nothing about real
    // time.
    ASSERT_EQ(s.scale(), 0.0f);

    s.taps[2]->Click();  // sound: on -> off
    EXPECT_EQ(s.saved(Setting::Sound), 0);
    EXPECT_EQ(s.knob(2)->color, s.panel->greyToggleColor);
    s.taps[0]->Click();  // joystick: off -> on
    EXPECT_EQ(s.saved(Setting::Joystick), 1);
    // Three frames are less than the 0.25 second slide, so the knob must still be under way and
    // grey.
    s.f.Frames(3);
    EXPECT_EQ(s.knob(0)->color, s.panel->greyToggleColor) << "green only when the slide ends";
    EXPECT_NE(s.knob(0)->position, s.toggles[0]->onAnchored);
    // With the scale at 0, only unscaled time can carry the knob to its end.
    s.f.Simulate(0.4f);
    EXPECT_EQ(s.knob(0)->position, s.toggles[0]->onAnchored);
    EXPECT_EQ(s.knob(0)->color, s.panel->greenToggleColor);
    EXPECT_EQ(s.knob(2)->position, s.toggles[2]->offAnchored);
    EXPECT_EQ(s.saved(Setting::Vibration), 0) << "a switch saves only its own setting";
}

TEST(SettingsPanel, TwoQuickTapsSaveOffThenOnAndTheKnobEndsGreenOnTheOnSide) {
    SettingsFixture s(0, 0, 1);
    s.Open();
    std::vector<int> saved;
    s.taps[2]->Click();
    saved.push_back(s.saved(Setting::Sound));
    s.f.Frames(2);
    // The second tap lands while the first slide is still running. Sound goes 1, 0, 1, and the
    // abandoned slide must not finish later and leave the knob grey on the off side.
    s.taps[2]->Click();
    saved.push_back(s.saved(Setting::Sound));
    EXPECT_EQ(saved, (std::vector<int>{0, 1}));
    s.f.Simulate(0.4f);
    EXPECT_EQ(s.knob(2)->position, s.toggles[2]->onAnchored);
    EXPECT_EQ(s.knob(2)->color, s.panel->greenToggleColor);
}

TEST(SettingsPanel, TheJoystickPictureFollowsItsSettingOnlyWhenThePanelCloses) {
    SettingsFixture s(0, 0, 1);
    EXPECT_EQ(s.stickGroup->alpha, 0.0f) << "a fresh install shows no joystick picture";
    s.Open();
    s.taps[0]->Click();
    s.f.Frames(1);
    // The setting is already saved as 1 here, yet the picture waits for the close.
    EXPECT_EQ(s.stickGroup->alpha, 0.0f);
    s.Close();
    EXPECT_EQ(s.stickGroup->alpha, 1.0f);
    s.Open();
    s.taps[1]->Click();  // vibration changes what its switch shows, not the joystick
    s.Close();
    EXPECT_EQ(s.stickGroup->alpha, 1.0f);
}

TEST(SettingsPanel, BeforeTheRoundThePanelStandsInForTheStartScreenAndTimeStaysFrozen) {
    SettingsFixture s;
    s.Open();
    EXPECT_TRUE(s.panelNode->activeSelf());
    EXPECT_FALSE(s.start->activeSelf());
    EXPECT_EQ(s.scale(), 0.0f);
    s.Close();
    EXPECT_FALSE(s.panelNode->activeSelf());
    EXPECT_TRUE(s.start->activeSelf());
    // Closing drops the settings pause, but the round has not started, so time must not run.
    EXPECT_EQ(s.scale(), 0.0f);
    EXPECT_FALSE(s.events->HasRoundStarted());
    EXPECT_EQ(s.ui->onSettingsPanelClosed.RaiseCount(), 1u);
}

TEST(SettingsPanel, InTheRoundTheButtonMovesToTheHudAndThePanelPausesPlay) {
    SettingsFixture s;
    s.StartRound();
    // The fixture spawned the button under the start screen; starting the round moves it under the
    // in-play node.
    EXPECT_EQ(s.settingsButton->node()->parent(), s.inPlay);
    s.Open();
    EXPECT_FALSE(s.inPlay->activeSelf());
    EXPECT_EQ(s.scale(), 0.0f);
    s.Close();
    EXPECT_TRUE(s.inPlay->activeSelf());
    EXPECT_EQ(s.scale(), 1.0f);
}

// Play runs only when no reason to hold it remains, whatever order they come and go in.
TEST(PauseReasons, PlayResumesOnlyWhenNoReasonRemains) {
    struct Step {
        PauseReason reason;
        bool hold;
        float scaleAfter;
    };
    const PauseReason S = PauseReason::Settings, U = PauseReason::UpgradeChoice;
    // Reasons are held as a set, not counted. In the last row a counter would go from 1 to 0 at
    // the first release of S and resume play, while the expected scale stays 0 until U is
    // released.
    const std::vector<std::vector<Step>> cases = {
        {{S, true, 0}, {S, false, 1}},
        // Settings closed while the upgrade choice is pending: still paused behind the choice.
        {{U, true, 0}, {S, true, 0}, {S, false, 0}, {U, false, 1}},
        {{S, true, 0}, {U, true, 0}, {U, false, 0}, {S, false, 1}},
        // Releasing a reason twice, or one never held, does not undo another.
        {{U, true, 0}, {S, false, 0}, {S, false, 0}, {U, false, 1}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // A new fixture for each row keeps one row's holds out of the next.
        SettingsFixture s;
        s.StartRound();
        for (const Step& step : cases[i]) {
            s.ui->HoldPause(step.reason, step.hold);
            // Each reason answers for itself: in the second row S reads as released while U still
            // keeps the scale at 0.
            EXPECT_EQ(s.ui->IsPausedFor(step.reason), step.hold);
            EXPECT_EQ(s.scale(), step.scaleAfter);
        }
    }
}

TEST(PauseReasons, BeforeTheRoundNoReasonStartsTime) {
    SettingsFixture s;
    s.ui->HoldPause(PauseReason::UpgradeChoice, true);
    s.ui->HoldPause(PauseReason::UpgradeChoice, false);
    EXPECT_EQ(s.scale(), 0.0f);
}

TEST(PauseReasons, ThePanelClosedOverAPendingChoiceKeepsThePause) {
    SettingsFixture s;
    s.StartRound();
    s.ui->HoldPause(PauseReason::UpgradeChoice, true);
    s.Open();
    s.Close();
    EXPECT_EQ(s.scale(), 0.0f);
    // The HUD comes back although play is still held: what is shown and whether time runs are
    // decided separately.
    EXPECT_TRUE(s.inPlay->activeSelf());
    s.ui->HoldPause(PauseReason::UpgradeChoice, false);
    EXPECT_EQ(s.scale(), 1.0f);
}

}  // namespace
}  // namespace gf
