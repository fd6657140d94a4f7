// The enemies' attack work at the moment it happens: one melee blow (the sphere query into the
// 2-entry buffer and the damage), one state change through the animation driver, and one
// projectile hit report. Each runs inside a crowd of 40 enemies and 8 allies around the hero,
// and none may allocate.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "enemies/enemy_data.h"
#include "enemies/enemy_projectile.h"
#include "enemies/mini_enemy_animator.h"
#include "enemies/mini_enemy_brain.h"
#include "framework/i_player_team_damagable.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/particles/particle_collision.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/scene.h"
#include "player/player_anim_controller.h"
#include "player/player_brain.h"

namespace gf {

// An ally that only soaks hits, so the blow's damage path runs in full.
class BenchAlly final : public Component, public IPlayerTeamDamagable {
    GF_TYPE(BenchAlly)
public:
    // Nothing is exposed to reflection.
    static void Describe(TypeBuilder<BenchAlly>&) {}
    float taken = 0.0f;
    // Damage is only summed and never ends the ally, so the number of targets stays the same
    // however many blows are dealt.
    void TakeDamage(float damage) override { taken += damage; }
};
GF_REGISTER(BenchAlly)

namespace {

// The engine's scene owns the nodes and components; the raw pointers here are valid only while the
// engine lives.
struct Crowd {
    std::unique_ptr<Engine> engine;
    EnemyData data;
    std::vector<MiniEnemyAnimator*> minis;
    Node* heroModel = nullptr;
    EnemyProjectile* projectile = nullptr;
};

std::unique_ptr<Crowd> MakeCrowd() {
    // The crowd lives on the heap because every brain keeps the address of its data member.
    // Returning the unique_ptr moves only the pointer, so those addresses stay valid.
    auto c = std::make_unique<Crowd>();
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 60.0f;
    s.headless = true;
    c->engine = std::make_unique<Engine>(s);
    c->engine->Boot();
    Scene& scene = c->engine->scene();
    const LayerTable& layers = c->engine->layers();
    c->data.damagePower = 0.001f;  // the hero outlives the benchmark
    c->data.damageRadius = 1.0f;
    c->data.playerDetectionRadius = 0.0f;  // the brains stand still: the bench deals the blows

    Node* hero = scene.CreateNode("Hero");
    hero->AddComponent<PlayerBrain>()->currentHealth = 1e9f;
    // The hero is split in two: the brain sits on the parent, the collider and the Player layer on
    // this child. A hit therefore meets the model first, which is why the projectile case reports
    // this node.
    c->heroModel = scene.CreateNode("Model", hero);
    c->heroModel->layer = layers.NameToLayer("Player");
    c->heroModel->AddComponent<CapsuleCollider>()->center = Vec3(0, 1, 0);
    c->heroModel->AddComponent<PlayerAnimController>();
    for (int i = 0; i < 8; ++i) {
        Node* ally = scene.CreateNode("Ally" + std::to_string(i));
        ally->layer = layers.NameToLayer("Player/Npc");
        // 0.785 is about an eighth of a turn, so the eight allies form an even ring of radius 1.5;
        // ally 2 stands near (0, 1, 1.5).
        const float a = 0.785f * static_cast<float>(i);
        ally->SetPosition(Vec3(std::cos(a) * 1.5f, 1, std::sin(a) * 1.5f));
        ally->AddComponent<SphereCollider>()->radius = 0.4f;
        ally->AddComponent<BenchAlly>();
    }
    for (int i = 0; i < 40; ++i) {
        Node* root = scene.CreateNode("Mini" + std::to_string(i));
        // Kept inactive while it is put together, so its components are first enabled with the
        // data, controller path and damage point already set.
        root->SetActive(false);
        root->layer = layers.NameToLayer("Enemy");
        // 0.157 is about a fortieth of a turn, which spreads the 40 enemies over one circle. The
        // radius varies from 2.2 to 2.6 in steps of 0.1, so enemy 7 stands at 2.4, outside the
        // allies' ring.
        const float a = 0.157f * static_cast<float>(i);
        const float r = 2.2f + 0.1f * static_cast<float>(i % 5);
        root->SetPosition(Vec3(std::cos(a) * r, 0, std::sin(a) * r));
        // Kinematic bodies are not pushed by contacts, so the packed crowd holds its places.
        root->AddComponent<Rigidbody>()->isKinematic = true;
        root->AddComponent<CapsuleCollider>()->center = Vec3(0, 0.9f, 0);
        auto* brain = root->AddComponent<MiniEnemyBrain>();
        // All 40 brains point to the same data, so a change to it reaches the whole crowd.
        brain->enemyData = &c->data;
        root->AddComponent<Animator>()->controllerPath = "enemies/mini";
        Node* body = scene.CreateNode("Body", root);
        for (const char* pivot : {"Head", "ArmL", "ArmR"}) scene.CreateNode(pivot, body);
        Node* point = scene.CreateNode("DamagePoint", root);
        // One unit up and one ahead of the enemy, which puts the blow among the targets. Enemy 0
        // stands at (2.2, 0, 0) facing the centre, so its point is (1.2, 1, 0), only 0.3 from ally
        // 0 at (1.5, 1, 0) and well within the damage radius of 1.
        point->SetLocalPosition(Vec3(0, 1, 1));
        auto* driver = root->AddComponent<MiniEnemyAnimator>();
        driver->damagePoint = point;
        root->SetActive(true);
        // The hero stands at the origin, so the negated position is the direction to him. It is
        // never zero, as the smallest radius is 2.2.
        root->SetRotation(LookRotation(-root->position()));
        c->minis.push_back(driver);
    }
    Node* muzzle = scene.CreateNode("Shot", c->minis[0]->node());
    // The emitter must not start by itself: the projectile case hands its hits over directly, and
    // stray shots would add work to the others.
    muzzle->AddComponent<ParticleSystem>()->main.playOnAwake = false;
    c->projectile = muzzle->AddComponent<EnemyProjectile>();
    for (int i = 0; i < 5; ++i) c->engine->Frame(0.0f);
    c->minis[0]->MeleeHitToTheEnemy();  // the first blow creates the layer masks' instance
    return c;
}

// The striker changes with each blow, going round all 40 enemies, so the average covers queries
// from every side of the ring and not one fixed set of targets.
void BM_MeleeBlowInACrowd(benchmark::State& state) {
    auto c = MakeCrowd();
    uint64_t blows = 0, allocations = 0;
    for (auto _ : state) {
        MiniEnemyAnimator* mini = c->minis[blows % c->minis.size()];
        const uint64_t before = bench::AllocationCount();
        mini->MeleeHitToTheEnemy();
        allocations += bench::AllocationCount() - before;
        ++blows;
    }
    state.counters["allocs/blow"] = static_cast<double>(allocations) / static_cast<double>(blows);
}
BENCHMARK(BM_MeleeBlowInACrowd)->Unit(benchmark::kMicrosecond);

void BM_StateChangeThroughTheDriver(benchmark::State& state) {
    auto c = MakeCrowd();
    const EnemyState cycle[] = {EnemyState::Move, EnemyState::Attack, EnemyState::Idle,
                                EnemyState::Pushed};
    uint64_t changes = 0, allocations = 0;
    for (auto _ : state) {
        // Looked up before the counter is read, so the allocation window holds the ChangeState
        // call alone.
        EnemyBrainBase* brain = c->minis[changes % c->minis.size()]->enemyBrainBase.get();
        const uint64_t before = bench::AllocationCount();
        brain->ChangeState(cycle[changes % 4]);
        allocations += bench::AllocationCount() - before;
        ++changes;
    }
    state.counters["allocs/change"] =
        static_cast<double>(allocations) / static_cast<double>(changes);
}
BENCHMARK(BM_StateChangeThroughTheDriver)->Unit(benchmark::kMicrosecond);

void BM_ProjectileHitOnTheHero(benchmark::State& state) {
    auto c = MakeCrowd();
    // The hit's span only points at this local event, so it must outlive every OnParticleHit call
    // below.
    ParticleCollisionEvent event{Vec3(0, 1, 0.5f), Vec3(0, 0, -1), Vec3(0, 0, 20)};
    ParticleHit hit;
    hit.collider = c->heroModel->GetComponent<Collider>();
    hit.colliderNode = c->heroModel;
    hit.events = std::span<const ParticleCollisionEvent>(&event, 1);
    // One report goes through before counting starts, so work done only on a first hit stays out
    // of the figure.
    c->projectile->OnParticleHit(hit);
    uint64_t hits = 0, allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        c->projectile->OnParticleHit(hit);
        allocations += bench::AllocationCount() - before;
        ++hits;
    }
    state.counters["allocs/hit"] = static_cast<double>(allocations) / static_cast<double>(hits);
}
BENCHMARK(BM_ProjectileHitOnTheHero)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
