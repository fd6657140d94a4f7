// The benchmarks' fight: N enemies of the six kinds, mixed as the levels mix them, close in on
// the development arena's hero, who cannot die and keeps firing. Enemies die of his bullets and
// are replaced at once, so the fight keeps its size and the figures do not drift with the number
// of iterations.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "platform/content/content_loader.h"
#include "platform/engine/engine.h"
#include "platform/random/random.h"
#include "platform/resources/resources.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "player/player_brain.h"

namespace gf::bench {

// Weighted as the levels field them: the small melee kinds most, the heavy ones least.
inline constexpr std::array<const char*, 10> kMix = {
    "enemies/mini",   "enemies/mini",   "enemies/mini",         "enemies/dodge", "enemies/dodge",
    "enemies/flying", "enemies/flying", "enemies/flyingTriple", "enemies/tank",  "enemies/grab"};

inline constexpr float kHealth = 10.0f;
// Parked enemies beyond the fight's size, for the replacements of a measured run.
inline constexpr int kSpare = 256;
inline constexpr uint64_t kFramesPerStrike = 30;

class Fight {
public:
    /// Not headless: the engine draws, for a window opened on it.
    Fight(int count, bool headless) : placement_(5) {
        EngineSettings s;
        s.fixedFrameTime = 1.0f / 60.0f;
        s.headless = headless;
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
        // As a level does with its waves: every enemy the fight will field is made now and
        // parked, switched off, far from the playfield; a spawn moves one and switches it on.
        const int made = count + (count > 0 ? kSpare : 0);
        parked_.reserve(static_cast<size_t>(made));
        for (int i = 0; i < made; ++i) Park(templates_[static_cast<size_t>(i) % templates_.size()]);
        for (int i = 0; i < count; ++i) Spawn(4.0f);
    }

    Engine& engine() { return *engine_; }
    int living() const { return static_cast<int>(living_.size()); }
    uint64_t deaths() const { return deaths_; }

    /// One frame of the fight: the hero's health topped up, an enemy struck down now and then,
    /// the fallen replaced.
    void Frame() {
        BeforeFrame();
        engine_->Frame(0.0f);
        AfterFrame();
    }
    /// The halves of Frame around an engine frame that someone else runs (a window).
    void BeforeFrame() {
        if (PlayerBrain* hero = PlayerBrain::Existing()) hero->currentHealth = 1e9f;
        // The hero's guns aim within a front arc, and in a packed ring the nearest enemies
        // stand at his sides, so his bullets alone kill only now and then: a steady two deaths
        // a second of game time, one enemy at a time as a hit would, keep deaths, their
        // effects and sounds, and the replacements in every stretch of the fight.
        if (++frames_ % kFramesPerStrike == 0 && !living_.empty())
            living_[strikes_++ % living_.size()].brain->TakeDamage(1e6f);
    }
    void AfterFrame() {
        for (size_t i = 0; i < living_.size();) {
            if (living_[i].brain->IsAlive()) {
                ++i;
                continue;
            }
            // A fallen enemy plays out its death and switches itself off, and stays, as in a
            // level.
            living_[i] = living_.back();
            living_.pop_back();
            ++deaths_;
            Spawn(10.0f);
        }
    }
    /// Spawns that found no parked enemy and had to make one.
    uint64_t unparkedSpawns() const { return unparked_; }

private:
    struct Enemy {
        Node* node;
        EnemyBrainBase* brain;
    };

    void Park(const Template* t) {
        if (!t) return;
        errors_.clear();
        Node* n = engine_->content().Instantiate(engine_->scene(), *t, nullptr, errors_);
        if (!n) return;
        n->SetPosition(Vec3(-100.0f, -100.0f, -250.0f));
        n->SetActive(false);
        EnemyBrainBase* brain = n->GetComponent<EnemyBrainBase>();
        if (!brain) return;
        // Frail, so that the hero's bullets bring a steady stream of deaths and replacements;
        // a brain reads its health when first enabled, at its spawn.
        if (brain->enemyData) brain->enemyData->health = kHealth;
        parked_.push_back({n, brain});
    }

    void Spawn(float minDistance) {
        if (next_ >= parked_.size()) {
            ++unparked_;
            Park(templates_[next_ % templates_.size()]);
            if (next_ >= parked_.size()) return;
        }
        const Enemy e = parked_[next_++];
        // West of the hole, around the hero but not on top of him.
        Vec3 p;
        do {
            p = Vec3(placement_.Range(-18.0f, 6.0f), 0.0f, placement_.Range(-28.0f, 28.0f));
        } while (glm::length(Vec2(p.x, p.z)) < minDistance);
        e.node->SetPosition(p);
        e.node->SetActive(true);
        living_.push_back(e);
    }

    std::unique_ptr<Engine> engine_;
    Random placement_;
    std::vector<const Template*> templates_;
    std::vector<std::string> errors_;
    std::vector<Enemy> living_;
    std::vector<Enemy> parked_;
    size_t next_ = 0;
    uint64_t frames_ = 0;
    uint64_t strikes_ = 0;
    uint64_t deaths_ = 0;
    uint64_t unparked_ = 0;
};

}  // namespace gf::bench
