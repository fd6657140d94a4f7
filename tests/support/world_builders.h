// The pieces of a fight that game stories share, built the way levels and waves build them:
//
//   SceneFixture f;
//   SpawnRound(f)->StartRound();
//   PlayerBrain* hero = SpawnBareHero(f);
//   Node* n = SpawnSleepingEnemy(f, "Mini", Vec3(0, 0, 5));
//   n->AddComponent<SphereCollider>()->radius = 0.5f;
//   auto* brain = AddEnemyBrain<MiniEnemyBrain>(n, data);
//   n->SetActive(true);
//   f.Simulate(1.0f);
#pragma once

#include <string>
#include <utility>

#include "enemies/enemy_damage_collider.h"
#include "enemies/enemy_data.h"
#include "framework/game_events.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/rigidbody.h"
#include "player/player_brain.h"
#include "scene_fixture.h"
#include "weapons/target_dummy.h"

namespace gf::test {

inline int LayerOf(SceneFixture& f, const char* name) {
    return f.engine().layers().NameToLayer(name);
}

/// The round's events. A level opens frozen: start the round, or let time run, to play in it.
inline GameEvents* SpawnRound(SceneFixture& f) {
    return f.Spawn("Events")->AddComponent<GameEvents>();
}

/// A bare hero brain whose node stands for him: what enemies chase, aim at and hurt.
inline PlayerBrain* SpawnBareHero(SceneFixture& f, Vec3 at = Vec3(0.0f), float health = 100.0f) {
    Node* n = f.Spawn("Hero");
    n->SetPosition(at);
    auto* brain = n->AddComponent<PlayerBrain>();
    brain->currentHealth = health;
    return brain;
}

/// An enemy's root on the "Enemy" layer, switched off as a wave places it, so that every part
/// added before it is switched on finds its siblings when created. With `body`, a kinematic
/// rigidbody (`gravity` as given).
inline Node* SpawnSleepingEnemy(SceneFixture& f, std::string name, Vec3 at, bool body = true,
                                bool gravity = true) {
    Node* n = f.Spawn(std::move(name));
    n->SetActive(false);
    n->layer = LayerOf(f, "Enemy");
    n->SetPosition(at);
    if (body) {
        auto* rb = n->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = gravity;
    }
    return n;
}

/// The brain of kind T on a sleeping enemy, reading `data`.
template <class T>
T* AddEnemyBrain(Node* n, EnemyData& data) {
    auto* brain = n->AddComponent<T>();
    brain->enemyData = &data;
    return brain;
}

/// A practice target with no brain: a sphere on the "Enemy" layer; with `hittable`, the damage
/// collider the hero's bullets and blows land on.
inline TargetDummy* SpawnDummy(SceneFixture& f, Vec3 at, float radius = 0.5f, bool hittable = true,
                               bool body = false) {
    Node* n = f.Spawn("Dummy");
    n->layer = LayerOf(f, "Enemy");
    n->SetPosition(at);
    if (body) n->AddComponent<Rigidbody>()->isKinematic = true;
    n->AddComponent<SphereCollider>()->radius = radius;
    auto* dummy = n->AddComponent<TargetDummy>();
    if (hittable) n->AddComponent<EnemyDamageCollider>();
    return dummy;
}

}  // namespace gf::test
