// The settings panel of a real level, flipped by its own buttons, and what the next launch of
// the game finds: every switch saved, shown as saved, and the joystick picture to match.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/save_data.h"
#include "game_fixture.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/group.h"
#include "platform/widgets/image.h"
#include "ui/ui_settings_toggle_btn.h"

namespace gf {
namespace {

// Clicks the button at a scene path and runs one frame so that the click takes effect. A failed
// ASSERT leaves only this helper, not the calling test.
void Tap(test::GameFixture& game, const std::string& path) {
    Node* n = game.scene().FindPath(path);
    ASSERT_NE(n, nullptr) << path;
    Button* b = n->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
    game.Frames(1);
}

TEST(SettingsRestart, EverySwitchSurvivesARestartAndShowsAsSaved) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gf-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string card = "HUD/SettingsPanel/Card/";
    const char* rows[] = {"JoystickRow", "VibrationRow", "SoundRow"};
    {
        // The scope closes the first game before the second opens the same directory, so the
        // values below must come from what was saved.
        test::GameFixture game(dir.string());
        game.Launch();
        Tap(game, "HUD/StartScreen/SettingsButton");
        // One tap flips each switch from its first-launch default: joystick and vibration from 0
        // to 1, sound from 1 to 0.
        for (const char* row : rows) Tap(game, card + row + "/Toggle");
        Tap(game, card + "CloseButton");
    }
    test::GameFixture game(dir.string());
    game.Launch();
    EXPECT_EQ(game.Pref("JoystickState"), 1);
    EXPECT_EQ(game.Pref("VibrationState"), 1);
    EXPECT_EQ(game.Pref("SoundState"), 0);
    // Checked before any tap in this run, so the alpha comes from the launch itself.
    EXPECT_EQ(game.scene().FindPath("UI")->GetComponent<Group>()->alpha, 1.0f);
    Tap(game, "HUD/StartScreen/SettingsButton");
    // In the order of `rows`; the sound switch is the one turned off.
    const bool on[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i]);
        Node* toggleNode = game.scene().FindPath(card + rows[i] + "/Toggle");
        ASSERT_NE(toggleNode, nullptr);
        auto* toggle = toggleNode->GetComponent<UI_SettingsToggleBtn>();
        // The image's position shows the state: it rests at one of two anchors.
        EXPECT_EQ(toggle->toggleBtnImage->position,
                  on[i] ? toggle->onAnchored : toggle->offAnchored);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace gf
