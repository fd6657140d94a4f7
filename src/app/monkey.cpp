/*
 * Plays the game with random input and tests its state after each frame. RunMonkey drives the
 * loop: Monkey::Act pushes input, the engine runs one frame, and MonkeyWatch::Check returns a text
 * if a rule is broken, which ends the run with 1. Monkey carries one gesture across frames until
 * its countdown runs out. MonkeyWatch remembers the ids of the level's bookkeeping and of the
 * event hub, so its totals survive their replacement.
 */
#include "app/monkey.h"

#include <spdlog/fmt/fmt.h>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "framework/game_events.h"
#include "level_flow/ai_manager.h"
#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "player/player_brain.h"
#include "player/player_data.h"

namespace gf {
namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Describe(Vec3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

// Splits an id into a pair that std::set can order. The generation is part of the key, so two ids
// sharing an index stay distinct.
std::pair<uint32_t, uint32_t> IdKey(ObjectId id) {
    return {id.index, id.generation};
}

}  // namespace

// Tests the hero, then the enemies, the slain counts and the rounds, and returns at the first
// broken rule, leaving later counters as they were. A hero, manager or event hub that does not
// exist skips its own tests.
std::string MonkeyWatch::Check(Engine& engine) {
    Scene& scene = engine.scene();
    if (const PlayerBrain* hero = PlayerBrain::Existing()) {
        const Vec3 at = hero->GetPlayerPosition();
        if (!Finite(at)) return "the hero's position is " + Describe(at);
        // Height is left out: a move from (0, 0, 0) to (3, 5, 4) adds 5.
        if (heroAt_) walked_ += glm::length(Vec3(at.x - heroAt_->x, 0.0f, at.z - heroAt_->z));
        heroAt_ = at;
        const float max = hero->playerData ? hero->playerData->defaultMaxHealth : INFINITY;
        // The range test is negated so that a NaN health fails as well. Without playerData the
        // upper bound is infinity.
        if (!(hero->currentHealth >= 0.0f && hero->currentHealth <= max))
            return fmt::format("the hero's health {} is outside [0, {}]", hero->currentHealth, max);
    }

    const Ai_Manager* manager = Ai_Manager::Existing();
    const ObjectId managerId = manager ? manager->id() : ObjectId{};
    if (!(managerId == manager_)) {  // another level: its own bookkeeping
        manager_ = managerId;
        seen_.clear();
        // Moves the old level's count into the total and restarts at 0: 12 slain there and 5 here
        // make slain() return 17.
        slainBefore_ += std::exchange(slainNow_, 0);
        heroAt_.reset();
    }
    std::vector<EnemyBrainBase*> enemies;
    scene.FindComponents(enemies);
    for (const EnemyBrainBase* enemy : enemies) {
        const Vec3 at = enemy->node()->position();
        if (!Finite(at)) return "enemy " + enemy->node()->Path() + " is at " + Describe(at);
        const float max = enemy->enemyData ? enemy->enemyData->health : INFINITY;
        if (!(enemy->health() <= max))
            return fmt::format("enemy {} has health {}, above its maximum {}",
                               enemy->node()->Path(), enemy->health(), max);
        // Must happen before the slain checks below, which measure the manager's count and its
        // dead list against this set.
        seen_.insert(IdKey(enemy->node()->id()));
    }
    if (manager) {
        slainNow_ = manager->GetEnemiesSlainCount();
        if (manager->GetEnemiesSlainCount() > static_cast<int32_t>(seen_.size()))
            return fmt::format("{} enemies slain, but only {} came into play",
                               manager->GetEnemiesSlainCount(), seen_.size());
        // The count alone could agree while the list names the wrong nodes, so each dead id is
        // looked up too.
        for (const Handle<Node>& dead : manager->deadEnemies)
            if (!seen_.contains(IdKey(dead.id())))
                return "an enemy that never came into play is counted as slain";
    }

    if (const GameEvents* events = GameEvents::Existing()) {
        if (!(events->id() == events_)) {
            events_ = events->id();
            endedBefore_ += std::exchange(endedNow_, 0);
        }
        endedNow_ = events->OnGameEnded.RaiseCount();
        // A round opens when it starts and again when a revive reopens it; each ends once.
        const uint64_t opened =
            events->OnGameStarted.RaiseCount() + events->OnPlayerRevived.RaiseCount();
        const uint64_t ended = events->OnGameEnded.RaiseCount();
        // One start and one revive open 2 rounds, so 2 ends pass and a third fails. Fewer ends
        // than openings is normal while a round is being played.
        if (ended > opened) return fmt::format("{} round ends for {} rounds opened", ended, opened);
        const uint64_t decided =
            events->OnPlayerWon.RaiseCount() + events->OnPlayerLost.RaiseCount();
        if (decided != ended) return fmt::format("{} rounds ended, {} won or lost", ended, decided);
    }
    return {};
}

Vec2 Monkey::RandomPoint(Vec2 screen) {
    return {random_.Range(0.0f, screen.x), random_.Range(0.0f, screen.y)};
}

// Picks the next gesture and pushes its opening event. One roll decides: 45% drag, 25% tap, 15%
// key, 15% idle. The input pointer is used unchecked, so Act must have found it non-null first.
void Monkey::Begin(Engine& engine) {
    InputState* input = InputSystem::Current();
    const Vec2 screen = engine.screenSize();
    const float roll = random_.Value();
    if (roll < 0.45f) {
        // A thumb on the joystick: mostly the lower half of the screen, where it sits.
        gesture_ = Gesture::Drag;
        framesLeft_ = random_.Range(5, 400);
        pointer_ = RandomPoint(screen);
        if (random_.Value() < 0.8f) pointer_.y = screen.y * random_.Range(0.5f, 1.0f);
        // At most 3% of the screen's width per frame, so 30 pixels on a screen 1000 wide.
        const float speed = random_.Range(0.0f, 0.03f) * screen.x;  // pixels per frame
        const float angle = random_.Range(0.0f, 6.2831853f);
        velocity_ = Vec2(std::cos(angle), std::sin(angle)) * speed;
        input->PushPointerDown(pointer_);
    } else if (roll < 0.7f) {
        gesture_ = Gesture::Tap;
        framesLeft_ = random_.Range(1, 6);
        pointer_ = RandomPoint(screen);
        input->PushPointerDown(pointer_);
    } else if (roll < 0.85f) {
        gesture_ = Gesture::Key;
        framesLeft_ = random_.Range(1, 120);
        // The range starts at 1, so the key with value 0 is not drawn.
        key_ = static_cast<Key>(random_.Range(1, static_cast<int>(Key::Count)));
        input->PushKeyDown(key_);
    } else {
        gesture_ = Gesture::Idle;
        framesLeft_ = random_.Range(1, 90);
    }
}

// Counts the current gesture down, then releases it and begins the next in the same call. A tap
// with framesLeft_ 1 goes down in one call, is held through the next and comes up in the third.
// The initial idle gesture has no frames left, so the first call begins a gesture at once.
void Monkey::Act(Engine& engine) {
    InputState* input = InputSystem::Current();
    if (!input) return;
    if (framesLeft_ > 0) {
        --framesLeft_;
        if (gesture_ == Gesture::Drag) {
            const Vec2 screen = engine.screenSize();
            if (random_.Value() < 0.05f) velocity_ = -velocity_;  // the thumb turns back
            pointer_ = glm::clamp(pointer_ + velocity_, Vec2(0.0f), screen);
            input->PushPointerMove(pointer_);
        }
        return;
    }
    switch (gesture_) {
        case Gesture::Drag:
        case Gesture::Tap:
            // The release uses the last pointer position, so a drag ends where its final move left
            // it.
            input->PushPointerUp(pointer_);
            break;
        case Gesture::Key:
            input->PushKeyUp(key_);
            break;
        case Gesture::Idle:
            break;
    }
    Begin(engine);
}

// Steps by the fixed frame time, not the clock, so that timing does not vary between runs of a
// seed. A quit request ends the loop early and still counts as success. Frames in the failure
// message count from 0.
int RunMonkey(Engine& engine, uint64_t seed, int frames) {
    Monkey monkey(seed);
    MonkeyWatch watch;
    const float dt = engine.time().fixedDeltaTime;
    for (int frame = 0; frame < frames && !engine.quitRequested(); ++frame) {
        monkey.Act(engine);
        engine.Frame(dt);
        const std::string failure = watch.Check(engine);
        if (!failure.empty()) {
            std::fprintf(stderr, "monkey: seed %llu, frame %d: %s\n",
                         static_cast<unsigned long long>(seed), frame, failure.c_str());
            return 1;
        }
    }
    std::printf(
        "monkey: seed %llu: %d frames, 0 failures (%lld enemies slain, %llu rounds ended, "
        "%.0f m walked)\n",
        static_cast<unsigned long long>(seed), frames, static_cast<long long>(watch.slain()),
        static_cast<unsigned long long>(watch.roundsEnded()), watch.walked());
    return 0;
}

}  // namespace gf
