/*
 * Runs a fight from the hero's entry to the reopening of the gates as a chain of routines.
 * BuildWaves clones the enemies into one list per wave, and OnAreaEntered starts the chain, either
 * with the enemies already standing there or directly with SpawnNextWave.
 * IntervalSpawnerInPosition places a wave and then starts WaitEnemiesDeath, which calls
 * SpawnNextWave again until the index runs past the last wave. The placing routines share
 * lastPositionInCamera, and remainingEnemies holds the enemies of the current step.
 */
#include "level_flow/ai_circle_area.h"

#include <string>

#include "enemies/enemy_brain_base.h"
#include "framework/save_data.h"
#include "level_flow/ai_gate.h"
#include "level_flow/ai_manager.h"
#include "platform/camera/camera.h"
#include "platform/content/content_loader.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/reflect/type_builder.h"
#include "platform/resources/resources.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "player/player_brain.h"

namespace gf {

void Ai_CircleArea::Describe(TypeBuilder<Ai_CircleArea>& t) {
    t.Field("enemiesTemplate", &Ai_CircleArea::enemiesTemplate)
        .Field("gates", &Ai_CircleArea::gates)
        .Field("areaCenterPoint", &Ai_CircleArea::areaCenterPoint)
        .Field("EnterAreaGateParent", &Ai_CircleArea::EnterAreaGateParent)
        .Field("ExitAreaGateParent", &Ai_CircleArea::ExitAreaGateParent)
        .Field("radius", &Ai_CircleArea::radius, {0.5f, 100.0f})
        .Field("beforeAreaEnemies", &Ai_CircleArea::beforeAreaEnemies)
        .Field("waves", &Ai_CircleArea::waves)
        .State("lastWaveIndex", &Ai_CircleArea::lastWaveIndex)
        .State("lastRandomPosition", &Ai_CircleArea::lastRandomPosition)
        .State("lastPositionInCamera", &Ai_CircleArea::lastPositionInCamera)
        .State("enemiesRemained", &Ai_CircleArea::enemiesRemained)
        .State("waitingDeath", &Ai_CircleArea::waitingDeath)
        .State("extraIntervalForSpawning", &Ai_CircleArea::extraIntervalForSpawning)
        .State("wavesBuilt", &Ai_CircleArea::wavesBuilt)
        .State("entered", &Ai_CircleArea::entered)
        .State("cleared", &Ai_CircleArea::cleared)
        .State("RemainingEnemiesCount", &Ai_CircleArea::RemainingEnemiesCount)
        .State("PlacedEnemiesCount", &Ai_CircleArea::PlacedEnemiesCount)
        .Op("OnAreaEntered", &Ai_CircleArea::OnAreaEntered);
}
GF_REGISTER(Ai_CircleArea)

namespace {

// Maps a template index to its count in the wave, so the cases must keep the order of
// enemiesTemplate. Whatever is above 4 falls through to grab, so callers have to stay below
// kKinds.
int32_t CountOf(const Ai_Wave& w, size_t kind) {
    switch (kind) {
        case 0:
            return w.mini;
        case 1:
            return w.dodge;
        case 2:
            return w.flying;
        case 3:
            return w.flyingTriple;
        case 4:
            return w.tank;
        default:
            return w.grab;
    }
}

constexpr size_t kKinds = 6;
constexpr size_t kFlyingTripleKind = 3;

// An empty handle counts as gone, and so does an enemy switched off itself or through a parent.
// IsAlive is not asked: a dead enemy whose node is still on keeps its wave going.
bool SwitchedOn(const Handle<EnemyBrainBase>& e) {
    const EnemyBrainBase* brain = e.get();
    return brain && brain->node()->activeInHierarchy();
}

}  // namespace

void Ai_CircleArea::OnCreated() {
    remainingEnemies.clear();
    initializedBrains.assign(waves.size(), {});
}

void Ai_CircleArea::OnFirstEnabled() {
    // Normally done already by the level start; an area outside any bookkeeping still fights.
    BuildWaves();
}

void Ai_CircleArea::BuildWaves() {
    if (wavesBuilt) return;
    // Set before the work, so the level start, the first-enabled step and the area entry together
    // clone the enemies only once.
    wavesBuilt = true;
    offscreenPosition = Vec3(-100.0f, -100.0f, -250.0f);
    InitWaves();
    // SpawnNextWave increments before it reads, so -1 makes wave 0 the first.
    lastWaveIndex = -1;
    const SaveData* save = SaveData::Existing();
    if (save && save->GetLevel() >= kSplitPlacementLevel) extraIntervalForSpawning = true;
}

void Ai_CircleArea::InitWaves() {
    initializedBrains.assign(waves.size(), {});
    Ai_Manager* manager = Ai_Manager::Existing();
    for (size_t i = 0; i < waves.size(); ++i) {
        // Built switched off, so no clone comes to life far off the walkable mesh; each enemy
        // is switched off itself before its parent goes on, and wakes where it is placed.
        Node* parent = scene().CreateNode("wave parent " + std::to_string(i));
        parent->SetActive(false);
        std::vector<Handle<EnemyBrainBase>>& list = initializedBrains[i];
        for (size_t kind = 0; kind < kKinds; ++kind) {
            int32_t count = CountOf(waves[i], kind);
            if (count <= 0) continue;
            if (kind == kFlyingTripleKind) {
                // Only one is created, so the surplus leaves the manager's totals. A count of 3
                // runs this loop for 1 and 2 and removes two enemies; CalculateAvailableXp adds
                // all three from the wave, which nets one.
                for (int32_t extra = 1; extra < count; ++extra)
                    if (manager) manager->RemoveOneFromSpawns();
                count = 1;
            }
            // The template list may be shorter than the number of kinds. A kind without a template
            // is logged and skipped, and the other kinds of the wave are still built.
            const Template* t = kind < enemiesTemplate.size() ? enemiesTemplate[kind] : nullptr;
            if (!t) {
                log::Error("{}: Ai_CircleArea: /enemiesTemplate/{}: no template for wave {}",
                           node()->Path(), kind, i);
                continue;
            }
            for (int32_t n = 0; n < count; ++n) {
                std::vector<std::string> errors;
                Node* clone = engine().content().Instantiate(scene(), *t, parent, errors);
                if (!clone) continue;  // the loader has logged why
                clone->SetPosition(offscreenPosition);
                clone->SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
                clone->SetActive(false);
                if (EnemyBrainBase* brain = clone->GetComponent<EnemyBrainBase>())
                    list.emplace_back(brain);
                else
                    log::Error("{}: Ai_CircleArea: template \"{}\" has no enemy brain",
                               node()->Path(), t->path);
            }
        }
        parent->SetActive(true);
    }
}

void Ai_CircleArea::OnAreaEntered() {
    if (entered) return;
    entered = true;
    BuildWaves();
    if (PlayerBrain* hero = PlayerBrain::Existing()) hero->ChangeTrappedState(true);
    for (const Handle<Ai_Gate>& gate : gates)
        if (Ai_Gate* g = gate.get()) g->Close();
    remainingEnemies.clear();
    for (const Handle<EnemyBrainBase>& e : beforeAreaEnemies) {
        const EnemyBrainBase* brain = e.get();
        // Enemies that are dead or switched off at entry are left out, since nothing would need to
        // be waited for.
        if (brain && brain->IsAlive() && brain->node()->activeInHierarchy()) {
            remainingEnemies.push_back(e);
            enemiesRemained = true;
        }
    }
    // The two routines run side by side, each on its own list. The first wave follows from the
    // death wait, not from the end of the placing.
    if (enemiesRemained) {
        StartRoutine(IntervalSpawner(remainingEnemies));
        StartRoutine(WaitEnemiesDeath(remainingEnemies));
        for (const Handle<EnemyBrainBase>& e : remainingEnemies) e->trappedWithPlayer = true;
    } else {
        SpawnNextWave();
    }
}

// Moves on by one wave. With three waves the calls reach 0, 1 and 2, and the fourth gets 3, frees
// the hero and opens the gates. An area without waves gets there on the first call.
void Ai_CircleArea::SpawnNextWave() {
    ++lastWaveIndex;
    if (lastWaveIndex < static_cast<int32_t>(waves.size())) {
        lastWave = waves[static_cast<size_t>(lastWaveIndex)];
        // Emptied here and refilled enemy by enemy as the wave is placed, so PlacedEnemiesCount
        // starts again from zero.
        remainingEnemies.clear();
        StartRoutine(
            IntervalSpawnerInPosition(initializedBrains[static_cast<size_t>(lastWaveIndex)]));
        return;
    }
    cleared = true;
    if (PlayerBrain* hero = PlayerBrain::Existing()) hero->ChangeTrappedState(false);
    for (const Handle<Ai_Gate>& gate : gates)
        if (Ai_Gate* g = gate.get()) g->Open();
}

// Called after the whole wave has been placed, so the list handed over is complete and the wait
// cannot end between two spawns.
void Ai_CircleArea::CheckEnemiesAfterSpawn() {
    StartRoutine(WaitEnemiesDeath(remainingEnemies));
}

// The list is this routine's own copy: the next wave refills `remainingEnemies`, and the
// pulled-in enemies must not be mistaken for it.
Routine Ai_CircleArea::IntervalSpawner(std::vector<Handle<EnemyBrainBase>> list) {
    for (const Handle<EnemyBrainBase>& e : list) {
        // The condition does the work itself: each check draws one point and stores it if it is in
        // view, so lastPositionInCamera is usable when the wait ends.
        if (!KeepLastPointInCamera()) co_await WaitUntil{[this] { return DrawPointInCamera(); }};
        if (EnemyBrainBase* brain = e.get()) brain->node()->SetPosition(lastPositionInCamera);
        co_await WaitSeconds{kFastSpawnInterval};
    }
}

Routine Ai_CircleArea::IntervalSpawnerInPosition(std::vector<Handle<EnemyBrainBase>> list) {
    const size_t count = list.size();
    const size_t half = count / 2;
    // The pause falls before index half: with five enemies half is 2, so two are placed, then the
    // pause, then three. A single enemy gives half 0 and waits first. Running up to count lets an
    // empty wave reach the pause too before the break.
    for (size_t i = 0; i <= count; ++i) {
        if (extraIntervalForSpawning && i == half) co_await WaitSeconds{kSplitPause};
        if (i == count) break;
        if (!KeepLastPointInCamera()) co_await WaitUntil{[this] { return DrawPointInCamera(); }};
        const Handle<EnemyBrainBase>& e = list[i];
        if (EnemyBrainBase* brain = e.get()) {
            // Moved before it is switched on, so the enemy wakes at its spawn point and not at the
            // parking position.
            brain->node()->SetPosition(lastPositionInCamera);
            brain->node()->SetActive(true);
            remainingEnemies.push_back(e);
        }
        // Two frames let the enemy's own set-up run before it is sent at the hero.
        co_await NextFrame{};
        co_await NextFrame{};
        // The handle is resolved again because the enemy may have gone during the two frames.
        if (EnemyBrainBase* brain = e.get()) {
            brain->ForceAttackPlayer();
            brain->trappedWithPlayer = true;
        }
        co_await WaitSeconds{kFastSpawnInterval};
    }
    CheckEnemiesAfterSpawn();
}

Routine Ai_CircleArea::WaitEnemiesDeath(std::vector<Handle<EnemyBrainBase>> list) {
    waitingDeath = true;
    while (waitingDeath) {
        // Each round clears the flag and one enemy still switched on sets it again. Even a list
        // with nobody left waits one interval before the next wave.
        waitingDeath = false;
        for (const Handle<EnemyBrainBase>& e : list)
            if (SwitchedOn(e)) waitingDeath = true;
        co_await WaitSeconds{kFastSpawnInterval};
    }
    SpawnNextWave();
}

int32_t Ai_CircleArea::RemainingEnemiesCount() const {
    int32_t n = 0;
    for (const Handle<EnemyBrainBase>& e : remainingEnemies) n += SwitchedOn(e) ? 1 : 0;
    return n;
}

bool Ai_CircleArea::InCamera(Vec3 p) const {
    const Camera* camera = Camera::main();
    // With no camera there is no view to keep the enemies in: any point of the area will do.
    if (!camera) return true;
    // The depth test matters because a point behind the camera can also project between 0 and 1.
    // The bounds are strict, so a point exactly on the edge is out.
    const Vec3 v = camera->WorldToViewportPoint(p);
    return v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

bool Ai_CircleArea::KeepLastPointInCamera() {
    // The random value is drawn only when the first two tests hold. A value of 0.5 keeps the
    // point, 0.15 asks for a fresh one.
    return hasPointInCamera && InCamera(lastPositionInCamera) &&
           random().Value() > kFreshPointChance;
}

bool Ai_CircleArea::DrawPointInCamera() {
    const Vec3 p = GetRandomPositionInArea();
    // A miss leaves the last good point untouched, though lastRandomPosition has already changed.
    if (!InCamera(p)) return false;
    lastPositionInCamera = p;
    hasPointInCamera = true;
    return true;
}

Vec3 Ai_CircleArea::CenterPosition() const {
    const Node* center = areaCenterPoint.get();
    return center ? center->position() : node()->position();
}

Vec3 Ai_CircleArea::GetRandomPositionInArea() {
    const Vec3 u = random().InsideUnitSphere();
    const Vec3 c = CenterPosition();
    // Dropping the sphere's y flattens it onto the ground, which makes the centre denser. With
    // centre (10, 4, 20), radius 10 and u = (0.5, 0.3, -0.2) the point is (15, 0, 18).
    lastRandomPosition = Vec3(c.x + u.x * radius, 0.0f, c.z + u.z * radius);
    return lastRandomPosition;
}

}  // namespace gf
