/*
 * Gathers the figures of one bot run by watching the game from outside and hands them over as
 * JSON. Observe compares the hero with what it saw at its previous call, so it must be called
 * regularly during play; CountFrame separately sums the clocks behind the speed ratios.
 */
#include "app/autoplay_tally.h"

#include <algorithm>

#include "framework/game_events.h"
#include "level_flow/ai_manager.h"
#include "platform/engine/engine.h"
#include "player/player_brain.h"
#include "progression/ingots_controller.h"
#include "progression/xp_progress.h"

namespace gf::autoplay {

// A ratio whose divisor is still 0 is reported as 0. 120 game seconds in 30 real ones give 4.
nlohmann::json Tally::ToJson() const {
    return {
        {"level", level},
        {"seed", seed},
        {"result", result},
        {"time", seconds},
        {"damageTaken", damageTaken},
        {"deaths", deaths},
        {"revives", revives},
        {"kills", kills},
        {"experience", experience},
        {"levelUps", levelUps},
        {"ingots", ingots},
        {"cards", cards},
        {"realSeconds", realSeconds},
        {"realTimeRatio", realSeconds > 0.0 ? seconds / realSeconds : 0.0},
        {"roundRealSeconds", roundRealSeconds},
        {"roundRatio", roundRealSeconds > 0.0 ? roundGameSeconds / roundRealSeconds : 0.0},
        {"frameRatio", roundFrameSeconds > 0.0 ? roundGameSeconds / roundFrameSeconds : 0.0},
    };
}

void Tally::CountFrame(double loopSeconds, double frameSeconds, double gameSeconds) {
    // The level's load, the start screen and the frame that starts the round are start-up.
    if (!roundRunning()) return;
    roundRealSeconds += loopSeconds;
    roundFrameSeconds += frameSeconds;
    roundGameSeconds += gameSeconds;
}

void Tally::Observe(Engine& engine) {
    const GameEvents* events = GameEvents::Existing();
    const bool running = events && events->HasRoundStarted();
    if (running && !startedAt_) startedAt_ = engine.time().time;
    // The round's clock stops at the win, and at each death (a revival starts it again).
    const PlayerBrain* hero = PlayerBrain::Existing();
    // Measured from the start rather than summed, so after a revival it includes any engine time
    // that passed during the death.
    if (startedAt_ && events && events->OnPlayerWon.RaiseCount() == 0 && !(hero && hero->isDead))
        seconds = engine.time().time - *startedAt_;

    if (hero) {
        // A drop from 80 to 55 adds 25; healing to 70 adds nothing but becomes the new baseline.
        const float now = std::max(hero->currentHealth, 0.0f);
        // A revival refills the bar: only what goes down counts, and never across a death.
        if (health_ && !dead_ && !hero->isDead && now < *health_) damageTaken += *health_ - now;
        // The killing blow counts for the health last seen, whatever the bar shows now.
        if (health_ && !dead_ && hero->isDead) damageTaken += *health_;
        if (hero->isDead && !dead_) ++deaths;
        if (!hero->isDead && dead_) ++revives;
        // Updated last, since the comparisons above need the previous state.
        dead_ = hero->isDead;
        health_ = now;
    }
    // These are running totals, so they are overwritten, not added; without their source the last
    // value stays.
    if (const Ai_Manager* manager = Ai_Manager::Existing()) kills = manager->GetEnemiesSlainCount();
    if (const XpProgress* xp = XpProgress::Existing()) experience = xp->GetTotalXpGained();
    if (const IngotsController* ingotsHeld = IngotsController::Existing())
        ingots = ingotsHeld->GetTotalIngotsCollected();
}

}  // namespace gf::autoplay
