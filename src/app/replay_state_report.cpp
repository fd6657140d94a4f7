/*
 * Turns the engine's live state into one JSON line and appends it to an open text file. Open has
 * to succeed before a line can be written; until then Render does nothing. Render and Finish both
 * build their text through Line, so the periodic lines and the closing one share one form and
 * differ in the "final" flag. A failed write is kept in failed_, and the run goes on until Finish
 * returns it.
 */
#include "app/replay_state_report.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <tuple>
#include <vector>

#include "enemies/enemy_brain_base.h"
#include "framework/game_events.h"
#include "level_flow/ai_manager.h"
#include "platform/engine/engine.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "player/player_brain.h"

namespace gf {
namespace {

std::string Point(Vec3 v) {
    return fmt::format("[{},{},{}]", v.x, v.y, v.z);
}

}  // namespace

StateReport::~StateReport() {
    // Finish sets file_ to null after closing, so this closes the file only when the run ended
    // without Finish.
    if (file_) std::fclose(file_);
}

bool StateReport::Open(const std::string& file, std::string& error) {
    file_ = std::fopen(file.c_str(), "w");
    if (!file_)
        return error = "--report-state " + file + ": cannot be written: " + std::strerror(errno),
               false;
    name_ = file;
    return true;
}

std::string StateReport::Line(Engine& engine, bool final) {
    std::string line =
        fmt::format(R"({{"frame":{},"final":{},"scene":{},"time":{})", engine.time().frameCount,
                    final, nlohmann::json(engine.activeSceneName()).dump(), engine.time().time);
    // A group whose source object does not exist is left out of the line, not written as zero.
    if (const GameEvents* events = GameEvents::Existing())
        line += fmt::format(R"(,"won":{},"lost":{})", events->OnPlayerWon.RaiseCount(),
                            events->OnPlayerLost.RaiseCount());
    if (const Ai_Manager* manager = Ai_Manager::Existing())
        line += fmt::format(R"(,"kills":{})", manager->GetEnemiesSlainCount());
    if (const PlayerBrain* hero = PlayerBrain::Existing())
        line += fmt::format(R"(,"hero":{},"health":{})", Point(hero->GetPlayerPosition()),
                            hero->currentHealth);
    std::vector<EnemyBrainBase*> found;
    engine.scene().FindComponents(found);
    std::vector<std::tuple<std::string, float, float, float>> enemies;
    for (const EnemyBrainBase* enemy : found) {
        const Vec3 at = enemy->node()->position();
        enemies.emplace_back(enemy->node()->Path(), at.x, at.y, at.z);
    }
    // Tuples compare by path, then x, y and z. The path serves the order alone and is not written.
    std::sort(enemies.begin(), enemies.end());
    line += R"(,"enemies":[)";
    for (size_t i = 0; i < enemies.size(); ++i) {
        const auto& [path, x, y, z] = enemies[i];
        line += (i ? "," : "") + Point(Vec3(x, y, z));
    }
    return line + "]}";
}

void StateReport::Render(Engine& engine) {
    // Frame 0 passes the test, as do 60 and 120; frame 61 does not.
    if (!file_ || engine.time().frameCount % kEveryFrames != 0) return;
    const std::string line = Line(engine, false) + "\n";
    if (std::fputs(line.c_str(), file_) < 0) failed_ = true;
}

bool StateReport::Finish(Engine& engine) {
    if (!file_) return !failed_;
    const std::string line = Line(engine, true) + "\n";
    if (std::fputs(line.c_str(), file_) < 0) failed_ = true;
    // Text may still sit in the stream's buffer until now, so a full disk can first show as a
    // failed close.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace gf
