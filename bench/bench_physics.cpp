// Physics: a step with 300 moving bodies among 300 triggers, sphere overlaps among 500
// colliders, and the heap allocations of a steady step (operator new and Bullet's allocator).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "alloc_counter.h"
#include "platform/engine/engine.h"
#include "platform/memory/library_allocations.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

// Bullet allocates through its own hook, which operator new never sees.
const bool g_hooked = (CountLibraryAllocations(), true);

// The 1/50 s frame time matches the 0.02f that the benchmarks here hand to PhysicsStep themselves,
// without running a whole engine frame.
std::unique_ptr<Engine> MakeEngine() {
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 50.0f;
    auto e = std::make_unique<Engine>(s);
    e->Boot();
    return e;
}

// Returns the node with its position and layer already set, so a component the caller then adds
// finds both in place.
Node* Place(Scene& scene, const char* name, Vec3 at, int layer) {
    Node* n = scene.CreateNode(name);
    n->SetPosition(at);
    n->layer = layer;
    return n;
}

// A closed 40 x 10 x 40 room without gravity: 300 balls bounce off the walls and each other
// for ever, through a grid of 300 trigger boxes, so every step has contacts and overlaps.
struct BouncingRoom {
    std::unique_ptr<Engine> engine = MakeEngine();
    PhysicsMaterial elastic;

    BouncingRoom() {
        Scene& scene = engine->scene();
        Random& random = scene.random();
        // Full bounce combined by maximum and zero friction combined by minimum win over whatever
        // the other surface has, so contacts take no speed from the balls and the load stays
        // steady.
        elastic.bounciness = 1.0f;
        elastic.bounceCombine = CombineMode::Maximum;
        elastic.dynamicFriction = elastic.staticFriction = 0.0f;
        elastic.frictionCombine = CombineMode::Minimum;
        // Each row is a centre and a full size. The floor's centre at -0.5 with height 1 puts its
        // top at y = 0, and the side walls at 20.5 with thickness 1 have their inner faces at 20.
        // The slabs overlap at the edges, so no gap lets a ball out.
        const Vec3 walls[6][2] = {{{0, -0.5f, 0}, {42, 1, 42}},  {{0, 10.5f, 0}, {42, 1, 42}},
                                  {{-20.5f, 5, 0}, {1, 12, 42}}, {{20.5f, 5, 0}, {1, 12, 42}},
                                  {{0, 5, -20.5f}, {42, 12, 1}}, {{0, 5, 20.5f}, {42, 12, 1}}};
        for (const auto& w : walls) {
            auto* box = Place(scene, "Wall", w[0], 0)->AddComponent<BoxCollider>();
            box->size = w[1];
            box->SetMaterial(&elastic);
        }
        for (int i = 0; i < 300; ++i) {
            // Twenty columns by fifteen rows at mid-height: x runs from -19 to 19 and z from -18
            // to 17. Trigger 45 is column 5, row 2, so it stands at x = -9, z = -13.
            const Vec3 at(float(i % 20) * 2.0f - 19.0f, 5.0f, float(i / 20) * 2.5f - 18.0f);
            auto* trigger = Place(scene, "Trigger", at, 0)->AddComponent<BoxCollider>();
            trigger->SetTrigger(true);
        }
        for (int i = 0; i < 300; ++i) {
            // The ranges keep a ball of radius 0.4 clear of the walls at 20, the floor at 0 and
            // the ceiling at 10. Balls may still start out overlapping one another.
            const Vec3 at(random.Range(-18.0f, 18.0f), random.Range(1.0f, 9.0f),
                          random.Range(-18.0f, 18.0f));
            Node* n = Place(scene, "Ball", at, 0);
            auto* ball = n->AddComponent<SphereCollider>();
            ball->radius = 0.4f;
            ball->SetMaterial(&elastic);
            auto* body = n->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->angularDrag = 0.0f;
            // The small offset keeps a zero sample from reaching normalize, which would divide by
            // zero. At speed 5 a ball covers 0.1 units in a 0.02 s step, a quarter of its radius.
            body->SetVelocity(glm::normalize(random.InsideUnitSphere() + Vec3(0.01f)) * 5.0f);
        }
    }
    // Calls the physics world directly, so the timing leaves out the rest of an engine frame.
    void Step() { PhysicsOf(*engine).PhysicsStep(*engine, 0.02f); }
};

void BM_PhysicsStep300Bodies300Triggers(benchmark::State& state) {
    BouncingRoom room;
    for (int i = 0; i < 100; ++i) room.Step();  // pools and pair caches warm
    // Read after the room is built and warmed, so that setup does not count against the measured
    // steps.
    const uint64_t before = bench::HeapAllocationCount();
    for (auto _ : state) room.Step();
    // Read once after the loop, so the pair count describes the end of the run and is no average
    // over it.
    const PhysicsStats stats = PhysicsOf(*room.engine).stats();
    state.counters["allocs/step"] =
        double(bench::HeapAllocationCount() - before) / double(state.iterations());
    state.counters["pairs"] = stats.touchingPairs;
}
BENCHMARK(BM_PhysicsStep300Bodies300Triggers)->Unit(benchmark::kMicrosecond);

// A long steady run: allocations per step after the room has settled into its rhythm.
void BM_PhysicsSteadyStepAllocations(benchmark::State& state) {
    BouncingRoom room;
    // 1500 steps are 30 seconds of game time, in which a ball at speed 5 travels about 150 units,
    // several times the room's width.
    for (int i = 0; i < 1500; ++i) room.Step();
    const uint64_t before = bench::HeapAllocationCount();
    const uint64_t bulletBefore = LibraryAllocationCount();
    uint64_t steps = 0;
    for (auto _ : state) {
        // One iteration is 50 steps, a second of game time, so the reported time is for 50 steps
        // while both counters are divided down to a single one.
        for (int i = 0; i < 50; ++i) room.Step();
        steps += 50;
    }
    state.counters["allocs/step"] = double(bench::HeapAllocationCount() - before) / double(steps);
    state.counters["bullet/step"] = double(LibraryAllocationCount() - bulletBefore) / double(steps);
}
// The fixed count makes each run measure the same stretch, 40 x 50 = 2000 steps.
BENCHMARK(BM_PhysicsSteadyStepAllocations)->Unit(benchmark::kMillisecond)->Iterations(40);

// 500 colliders (spheres, boxes, capsules) over a 100 x 100 field; 300 queries of radius 10.
void BM_OverlapSphere300Queries500Colliders(benchmark::State& state) {
    auto engine = MakeEngine();
    Scene& scene = engine->scene();
    Random& random = scene.random();
    const int enemy = engine->layers().NameToLayer("Enemy");
    for (int i = 0; i < 500; ++i) {
        const Vec3 at(random.Range(-50.0f, 50.0f), 0.5f, random.Range(-50.0f, 50.0f));
        // Odd things go on the enemy layer and even ones on layer 0. Shapes cycle by three and
        // layers by two, so both layers hold all three shapes, and the mask below lets 250 of the
        // 500 through.
        Node* n = Place(scene, "Thing", at, i % 2 ? enemy : 0);
        if (i % 3 == 0)
            n->AddComponent<SphereCollider>();
        else if (i % 3 == 1)
            n->AddComponent<BoxCollider>();
        else
            n->AddComponent<CapsuleCollider>();
    }
    PhysicsWorld& physics = PhysicsOf(*engine);
    physics.PhysicsStep(*engine, 0.02f);
    // Drawn before the loop, so random numbers cost no measured time and each iteration repeats
    // the same 300 queries.
    std::array<Vec3, 300> centres;
    for (Vec3& c : centres)
        c = Vec3(random.Range(-50.0f, 50.0f), 0.5f, random.Range(-50.0f, 50.0f));
    // Room for 50 results a query. With 250 enemies on 10,000 square units, a circle of radius 10
    // (about 314) holds some 8 centres on average, far below that.
    std::array<Collider*, 50> buffer{};
    // The layer index becomes a bit, so it must lie between 0 and 31 for the shift to be valid.
    const uint32_t mask = 1u << enemy;
    const uint64_t before = bench::HeapAllocationCount();
    long found = 0;
    for (auto _ : state) {
        for (const Vec3& c : centres) found += physics.OverlapSphere(c, 10.0f, buffer, mask);
        benchmark::DoNotOptimize(found);
    }
    state.counters["allocs/batch"] =
        double(bench::HeapAllocationCount() - before) / double(state.iterations());
    state.counters["hits/query"] = double(found) / double(state.iterations() * centres.size());
}
BENCHMARK(BM_OverlapSphere300Queries500Colliders)->Unit(benchmark::kMicrosecond);

// Each iteration is one sphere cast and one ray straight down at the same x and z, and the
// allocation counter is per such pair.
void BM_RaycastAndSphereCastDown(benchmark::State& state) {
    auto engine = MakeEngine();
    Scene& scene = engine->scene();
    Random& random = scene.random();
    auto* ground = Place(scene, "Ground", Vec3(0, -0.5f, 0), engine->layers().NameToLayer("Ground"))
                       ->AddComponent<BoxCollider>();
    // Centred at y = -0.5 and 1 high, the ground has its top at y = 0 and reaches 100 units each
    // way, beyond every blocker and cast.
    ground->size = Vec3(200, 1, 200);
    for (int i = 0; i < 200; ++i) {
        Place(scene, "Blocker", Vec3(random.Range(-90.0f, 90.0f), 1, random.Range(-90.0f, 90.0f)),
              engine->layers().NameToLayer("Env/Blocker"))
            ->AddComponent<BoxCollider>();
    }
    PhysicsWorld& physics = PhysicsOf(*engine);
    physics.PhysicsStep(*engine, 0.02f);
    const uint64_t before = bench::HeapAllocationCount();
    RaycastHit hit;
    float x = -90.0f;
    for (auto _ : state) {
        // Sweeps x from -90 to just past 90 in about 487 steps, then starts over. With z at half
        // of x the casts follow a slanted line, meeting different blockers instead of repeating
        // one spot.
        x = x > 90.0f ? -90.0f : x + 0.37f;
        benchmark::DoNotOptimize(
            physics.SphereCast(Vec3(x, 20, x * 0.5f), 0.25f, Vec3(0, -1, 0), hit));
        benchmark::DoNotOptimize(physics.Raycast(Vec3(x, 3, x * 0.5f), Vec3(0, -1, 0), hit));
    }
    state.counters["allocs/pair"] =
        double(bench::HeapAllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_RaycastAndSphereCastDown)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
