// The figures of one bot run, for its JSON line and the balance report: the result and how the
// run went (time, damage, deaths, kills, experience, cards). Read after every frame from what the
// HUD and the result panels show; reading them never acts on the game.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gf {
class Engine;
}

namespace gf::autoplay {

struct Tally {
    int level = 0;
    uint64_t seed = 0;
    /// "win", "loss", or "timeout" (the run was cut off before a result).
    std::string result;
    /// Game seconds from the round's start to its result.
    double seconds = 0.0;
    double damageTaken = 0.0;
    int deaths = 0;
    int revives = 0;
    int kills = 0;
    int experience = 0;
    /// Upgrade choices offered (the experience bar filled).
    int levelUps = 0;
    int ingots = 0;
    /// Upgrade ids taken, in order.
    std::vector<std::string> cards;
    /// Wall-clock seconds the run took, and game time over wall time.
    double realSeconds = 0.0;
    /// The play alone, start-up left out: the frames from the one after the round's start to the
    /// run's end. Game seconds they advanced, the wall time of those frames with the bot's
    /// decisions, and the engine's frames alone.
    double roundGameSeconds = 0.0;
    double roundRealSeconds = 0.0;
    double roundFrameSeconds = 0.0;

    /// After a frame that took `loopSeconds` of wall time (`frameSeconds` of it the engine's
    /// frame) and advanced game time by `gameSeconds`: counted once the round runs.
    void CountFrame(double loopSeconds, double frameSeconds, double gameSeconds);
    bool roundRunning() const { return startedAt_.has_value(); }

    nlohmann::json ToJson() const;

    /// After a frame: health lost, deaths and revivals, the round's clock and its counters.
    void Observe(Engine& engine);

private:
    std::optional<float> health_;
    bool dead_ = false;
    std::optional<double> startedAt_;
};

}  // namespace gf::autoplay
