// Level 1 as the player reaches it, drawn in a window under SDL's offscreen driver: the
// bootstrap scene opens the level, PLAY is pressed and the in-play HUD (labels, bar, joystick,
// strip) is up. Shared by the HUD's benchmark and its steady-frame test.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "allies/player_team_target_finder.h"
#include "platform/engine/engine.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/window/window_loop.h"
#include "ui/ui_manager.h"

namespace gf::bench {

class HudScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    HudScene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        EngineSettings s;
        s.fixedFrameTime = kFrame;
        s.seed = 5;
        s.headless = false;
        engine_ = std::make_unique<Engine>(s);
        engine_->Boot();
        engine_->LoadSceneNow("boot");
        session_ = WindowSession::Open(*engine_, error_);
        if (!session_) return;
        Frames(3);
        if (UI_Manager* ui = UI_Manager::Existing()) ui->StartGame();
        // As in a fight: the hero's surroundings report an enemy near, so the HUD stays shown.
        if (PlayerTeamTargetFinder* finder = PlayerTeamTargetFinder::Existing()) {
            finder->SetEnabled(false);
            finder->noEnemiesClose = false;
        }
        // The round under way and every widget drawn once.
        Frames(90);
    }

    bool ok() const { return session_ != nullptr && UI_Manager::Existing() != nullptr; }
    const std::string& error() const { return error_; }
    Engine& engine() { return *engine_; }
    WindowSession& session() { return *session_; }
    void Frame() { session_->Frame(kFrame, false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// Shows or hides the whole HUD (its root), to tell its draws from the world's.
    void ShowHud(bool shown) {
        if (Node* hud = engine_->scene().FindPath("HUD")) hud->SetActive(shown);
    }

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<WindowSession> session_;
    std::string error_;
};

}  // namespace gf::bench
