// One frame of the largest fight area of the nine levels at its biggest wave: every enemy of the
// wave placed and fighting the hero in the closed area. The hero cannot die and the enemies
// cannot be felled while it is measured, so the fight keeps its size. BM_LevelFightOf/N is the
// same for level N alone: the widest area of that level at its biggest wave. Each frame phase's
// mean time per frame is reported beside the p50 and p99.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "frame_timer.h"
#include "framework/game_events.h"
#include "level_flow/ai_circle_area.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/memory/library_allocations.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "player/player_brain.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"
#include "ui/ui_upgrade_element.h"

namespace gf {
namespace {

std::unique_ptr<Engine> Boot() {
    log::SetQuiet(true);
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 60.0f;
    s.headless = true;
    s.seed = 11;
    auto engine = std::make_unique<Engine>(s);
    engine->Boot();
    return engine;
}

std::string LevelScene(int level) {
    return "levels/level" + std::to_string(level);
}

int WaveSize(const Ai_Wave& w) {
    // One triple flyer at most is made per wave.
    return w.mini + w.dodge + w.flying + std::min(w.flyingTriple, 1) + w.tank + w.grab;
}

// The widest fight area of all nine levels (the more crowded biggest wave breaks a tie).
struct Largest {
    int level = 0;
    std::string area;
    int wave = -1;
    int size = 0;
    float radius = 0.0f;
};

Largest FindLargestArea(Engine& engine, int firstLevel, int lastLevel) {
    Largest best;
    for (int level = firstLevel; level <= lastLevel; ++level) {
        engine.LoadSceneNow(LevelScene(level));
        std::vector<Ai_CircleArea*> areas;
        engine.scene().FindComponents(areas, /*includeInactive=*/true);
        for (Ai_CircleArea* area : areas)
            for (size_t w = 0; w < area->waves.size(); ++w) {
                const int size = WaveSize(area->waves[w]);
                if (area->radius > best.radius || (area->radius == best.radius && size > best.size))
                    best = {level, area->node()->Path(), static_cast<int>(w), size, area->radius};
            }
    }
    return best;
}

// The hero levels up on the experience of the felled waves, and an upgrade choice holds play
// still (time scale 0) until a card is taken: the first card on offer is clicked, as a player's
// finger would, so the measured frames are of a fight that moves.
void TakeOfferedUpgrade(Engine& engine) {
    const UI_Manager* ui = UI_Manager::Existing();
    if (!ui || !ui->IsPausedFor(PauseReason::UpgradeChoice)) return;
    std::vector<UI_UpgradeElement*> cards;
    engine.scene().FindComponents(cards);
    for (UI_UpgradeElement* card : cards)
        if (Button* b = card->selectBtn.get(); b && b->interactable && b->isActiveAndEnabled())
            return b->Click();
}

// Enemies that take a hundred million points of damage to fell: the wave stays whole while it
// is measured, the hero firing into it all the while.
constexpr float kSturdy = 1e8f;

void MeasureFight(benchmark::State& state, int firstLevel, int lastLevel) {
    CountLibraryAllocations();
    std::unique_ptr<Engine> engine = Boot();
    const Largest largest = FindLargestArea(*engine, firstLevel, lastLevel);
    if (largest.wave < 0) return state.SkipWithError("no level has a fight area with a wave");
    engine->LoadSceneNow(LevelScene(largest.level));
    engine->Frame(0.0f);  // the level start
    GameEvents* round = GameEvents::Existing();
    if (!round) return state.SkipWithError("the level has no round to start");
    round->StartRound();
    Ai_CircleArea* area = nullptr;
    if (Node* n = engine->scene().FindPath(largest.area)) area = n->GetComponent<Ai_CircleArea>();
    PlayerController* hero = engine->scene().FindComponent<PlayerController>();
    Node* body = hero ? hero->playerChild.get() : nullptr;
    if (!area || !body) return state.SkipWithError("the area or the hero is missing");
    // The hero stands in the middle, the camera catches up, and the area is entered as its
    // entrance gate would enter it.
    body->SetPosition(area->CenterPosition());
    for (int i = 0; i < 60; ++i) engine->Frame(0.0f);
    std::vector<EnemyBrainBase*> enemies;
    engine->scene().FindComponents(enemies, /*includeInactive=*/true);
    for (EnemyBrainBase* e : enemies)
        if (e->enemyData) e->enemyData->health = kSturdy;
    area->OnAreaEntered();
    // Earlier waves are felled as they come; the measured one is left to place all of its
    // enemies, through the pause of a split placement.
    auto topUp = [&] {
        if (PlayerBrain* h = PlayerBrain::Existing()) h->currentHealth = 1e9f;
        TakeOfferedUpgrade(*engine);
    };
    for (int frame = 0; frame < 60 * 120 && area->lastWaveIndex < largest.wave; ++frame) {
        topUp();
        if (frame % 30 == 0) {
            enemies.clear();
            engine->scene().FindComponents(enemies);
            for (EnemyBrainBase* e : enemies)
                // Only those in the fight and set up: a kill before an enemy's own set-up, or
                // of one the area has not yet sent at the hero, would not hold.
                if (e->IsAlive() && e->isSetUp() && e->trappedWithPlayer)
                    e->TakeDamage(kSturdy * 10.0f);
        }
        engine->Frame(0.0f);
    }
    if (area->lastWaveIndex != largest.wave) {
        const std::string why =
            "the area never reached its biggest wave: " + largest.area + " of level " +
            std::to_string(largest.level) + " at wave " + std::to_string(area->lastWaveIndex) +
            " of " + std::to_string(largest.wave) + ", entered " + std::to_string(area->entered) +
            ", placed " + std::to_string(area->PlacedEnemiesCount());
        return state.SkipWithError(why.c_str());
    }
    for (int i = 0; i < 60 * 9; ++i) topUp(), engine->Frame(0.0f);

    bench::FrameTimer timer;
    std::array<double, static_cast<size_t>(FramePhase::Count)> phases{};
    for (auto _ : state) {
        timer.Measure([&] {
            topUp();
            engine->Frame(0.0f);
        });
        const FrameProfile& profile = engine->profile();
        for (size_t p = 0; p < phases.size(); ++p) phases[p] += profile.seconds[p];
    }
    timer.Report(state);
    // Each phase's mean microseconds per frame: at this size the frame is mostly fixed cost, and
    // the phases say whose.
    const auto frames = static_cast<double>(timer.frames());
    for (size_t p = 0; p < phases.size(); ++p)
        if (frames > 0.0)
            state.counters[std::string("us ") + FramePhaseName(static_cast<FramePhase>(p))] =
                1e6 * phases[p] / frames;
    state.SetLabel(largest.area + " of level " + std::to_string(largest.level) + ", wave " +
                   std::to_string(largest.wave + 1));
    state.counters["wave"] = largest.size;
    state.counters["fighting"] = area->RemainingEnemiesCount();
    state.counters["radius"] = largest.radius;
    // 1 while the game time runs: a frozen game (a choice left open) would time no fight.
    state.counters["timeScale"] = engine->time().timeScale;
    // How many times faster than real time a frame of 1/60 s is played.
    const double p50 = state.counters["p50_ms"].value;
    state.counters["x_real_time"] = p50 > 0.0 ? (1000.0 / 60.0) / p50 : 0.0;
}

void BM_LevelFight(benchmark::State& state) {
    MeasureFight(state, 1, 9);
}
BENCHMARK(BM_LevelFight)->Unit(benchmark::kMillisecond);

void BM_LevelFightOf(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    MeasureFight(state, level, level);
}
BENCHMARK(BM_LevelFightOf)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
