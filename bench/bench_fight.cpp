// A steady fight: N enemies of the six kinds, mixed as the levels mix them, close in on the
// development arena's hero, who cannot die and keeps firing. Enemies die of his bullets and are
// replaced at once, so the fight keeps its size and the figures do not drift with the number of
// iterations. Reports the frame's p50 and p99, the heap allocations of a frame (ours and the
// physics and navigation libraries'), and each frame phase's share of the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "platform/content/content_loader.h"
#include "platform/engine/engine.h"
#include "platform/memory/library_allocations.h"
#include "platform/random/random.h"
#include "platform/resources/resources.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "player/player_brain.h"

namespace gf {
namespace {

// Weighted as the levels field them: the small melee kinds most, the heavy ones least.
constexpr std::array<const char*, 10> kMix = {
    "enemies/mini",   "enemies/mini",   "enemies/mini",         "enemies/dodge", "enemies/dodge",
    "enemies/flying", "enemies/flying", "enemies/flyingTriple", "enemies/tank",  "enemies/grab"};

constexpr float kHealth = 10.0f;

class Fight {
public:
    explicit Fight(int count) : placement_(5) {
        EngineSettings s;
        s.fixedFrameTime = 1.0f / 60.0f;
        s.headless = true;
        s.seed = 11;
        engine_ = std::make_unique<Engine>(s);
        engine_->Boot();
        engine_->LoadSceneNow(std::string_view("dev/arena"));
        // The arena's own spawners would change the count; this fight replaces its own dead.
        if (Node* spawners = engine_->scene().FindPath("Spawners")) spawners->SetActive(false);
        std::string error;
        for (const char* path : kMix)
            templates_.push_back(engine_->resources().LoadTemplate(path, error));
        living_.reserve(static_cast<size_t>(count));
        dying_.reserve(static_cast<size_t>(count) * 2);
        for (int i = 0; i < count; ++i) Spawn(4.0f);
    }

    Engine& engine() { return *engine_; }
    int living() const { return static_cast<int>(living_.size()); }
    uint64_t deaths() const { return deaths_; }

    /// One frame of the fight, the hero's health topped up and the fallen replaced.
    void Frame() {
        if (PlayerBrain* hero = PlayerBrain::Existing()) hero->currentHealth = 1e9f;
        engine_->Frame(0.0f);
        for (size_t i = 0; i < living_.size();) {
            if (living_[i].brain->IsAlive()) {
                ++i;
                continue;
            }
            dying_.push_back(living_[i].node);
            living_[i] = living_.back();
            living_.pop_back();
            ++deaths_;
            Spawn(10.0f);
        }
        // A fallen enemy plays out its death, then hides: only then is it taken away.
        std::erase_if(dying_, [](Node* n) {
            if (n->activeSelf()) return false;
            n->Destroy();
            return true;
        });
    }

private:
    struct Enemy {
        Node* node;
        EnemyBrainBase* brain;
    };

    void Spawn(float minDistance) {
        const Template* t = templates_[spawned_++ % templates_.size()];
        if (!t) return;
        // West of the hole, around the hero but not on top of him.
        Vec3 p;
        do {
            p = Vec3(placement_.Range(-18.0f, 6.0f), 0.0f, placement_.Range(-28.0f, 28.0f));
        } while (glm::length(Vec2(p.x, p.z)) < minDistance);
        errors_.clear();
        Node* n = engine_->content().Instantiate(engine_->scene(), *t, nullptr, errors_);
        if (!n) return;
        n->SetPosition(p);
        EnemyBrainBase* brain = n->GetComponent<EnemyBrainBase>();
        if (!brain) return;
        // Frail, so that the hero's bullets bring a steady stream of deaths and replacements;
        // a brain reads its health when first enabled, on the coming frame.
        if (brain->enemyData) brain->enemyData->health = kHealth;
        living_.push_back({n, brain});
    }

    std::unique_ptr<Engine> engine_;
    Random placement_;
    std::vector<const Template*> templates_;
    std::vector<std::string> errors_;
    std::vector<Enemy> living_;
    std::vector<Node*> dying_;
    size_t spawned_ = 0;
    uint64_t deaths_ = 0;
};

uint64_t Allocations() {
    return bench::AllocationCount() + LibraryAllocationCount();
}

void BM_Fight(benchmark::State& state) {
    CountLibraryAllocations();
    const int count = static_cast<int>(state.range(0));
    Fight fight(count);
    // Warm up: the ring closes in, the first deaths and replacements come, pools grow.
    for (int i = 0; i < 300; ++i) fight.Frame();

    // Frame times go to a ring made before measuring, so keeping them allocates nothing.
    std::vector<double> times(1 << 14);
    std::array<double, static_cast<size_t>(FramePhase::Count)> phases{};
    size_t frames = 0;
    uint64_t allocations = 0;
    const uint64_t deathsBefore = fight.deaths();
    for (auto _ : state) {
        const uint64_t before = Allocations();
        const auto start = std::chrono::steady_clock::now();
        fight.Frame();
        const auto end = std::chrono::steady_clock::now();
        allocations += Allocations() - before;
        times[frames % times.size()] =
            std::chrono::duration<double, std::milli>(end - start).count();
        const FrameProfile& profile = fight.engine().profile();
        for (size_t p = 0; p < phases.size(); ++p) phases[p] += profile.seconds[p];
        ++frames;
    }
    times.resize(std::min(frames, times.size()));
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times.empty()
                   ? 0.0
                   : times[static_cast<size_t>(q * static_cast<double>(times.size() - 1))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["deaths/s"] =
        static_cast<double>(fight.deaths() - deathsBefore) * 60.0 / static_cast<double>(frames);
    state.counters["enemies"] = fight.living();
    double total = 0.0;
    for (double s : phases) total += s;
    for (size_t p = 0; p < phases.size(); ++p)
        if (total > 0.0)
            state.counters[std::string("%") + FramePhaseName(static_cast<FramePhase>(p))] =
                100.0 * phases[p] / total;
}
BENCHMARK(BM_Fight)->Arg(0)->Arg(50)->Arg(300)->Arg(600)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
