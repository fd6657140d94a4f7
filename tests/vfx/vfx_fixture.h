// A level's shared effects as the effects template builds them: the manager with one particle
// effect of every kind (the slam and hand-of-god ones with their growing spheres), a camera,
// the round's events, a bare hero brain whose node stands for him, and enemies with a real
// brain on the "Enemy" layer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "enemies/enemy_damage_collider.h"
#include "enemies/enemy_data.h"
#include "enemies/mini_enemy_brain.h"
#include "framework/game_events.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_impulse.h"
#include "platform/camera/camera_system.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/rigidbody.h"
#include "player/player_brain.h"
#include "scene_fixture.h"
#include "vfx/global_vfx_manager.h"
#include "vfx/vfx_animated_collider.h"
#include "weapons/target_dummy.h"
#include "world_builders.h"

namespace gf::test {

struct VfxFixture {
    SceneFixture f;
    GameEvents* events = nullptr;
    PlayerBrain* hero = nullptr;
    Camera* camera = nullptr;
    GlobalVfxManager* vfx = nullptr;
    CameraImpulseSource* shake = nullptr;
    EnemyData data;

    /// `build` may set more fields on the manager before it is created.
    explicit VfxFixture(const std::function<void(GlobalVfxManager&)>& build) {
        data.health = 100.0f;
        data.size = 1;
        data.playerDetectionRadius = 0.0f;
        data.agentStoppingDistance = 1.0f;
        events = SpawnRound(f);
        Node* cam = f.Spawn("Main Camera");
        cam->tag = "MainCamera";
        cam->SetPosition(Vec3(0, 10, -8));
        cam->SetRotation(EulerDegrees(Vec3(50, 0, 0)));
        camera = cam->AddComponent<Camera>();
        hero = SpawnBareHero(f, Vec3(0.0f), 0.0f);
        Node* effects = f.Spawn("Effects");
        effects->SetActive(false);  // authored off, so the manager is created with its content
        vfx = effects->AddComponent<GlobalVfxManager>();
        shake = effects->AddComponent<CameraImpulseSource>();
        vfx->impulseSource = shake;
        for (auto [field, name] : Kinds()) *field(*vfx) = Effect(effects, name);
        for (Handle<ParticleSystem>* impact : {&vfx->slamHitVfx, &vfx->handOfGodHitVfx}) {
            Node* n = impact->get()->node();
            n->AddComponent<SphereCollider>()->isTrigger = true;
            n->AddComponent<VfxAnimatedCollider>();
        }
        build(*vfx);
        effects->SetActive(true);
    }
    VfxFixture() : VfxFixture([](GlobalVfxManager&) {}) {}

    using FieldOf = Handle<ParticleSystem>* (*)(GlobalVfxManager&);
    struct Kind {
        FieldOf field;
        const char* name;
    };
    static std::vector<Kind> Kinds() {
        using M = GlobalVfxManager;
        return {{[](M& m) { return &m.enemiesDeathVfx; }, "Death"},
                {[](M& m) { return &m.crackVfx; }, "Crack"},
                {[](M& m) { return &m.wispExplosionVfx; }, "WispExplosion"},
                {[](M& m) { return &m.gunPowderHitVfx; }, "GunPowderHit"},
                {[](M& m) { return &m.slamHitVfx; }, "SlamHit"},
                {[](M& m) { return &m.handOfGodHitVfx; }, "HandOfGodHit"},
                {[](M& m) { return &m.maceHitVfx; }, "MaceHit"},
                {[](M& m) { return &m.globalPowerUpHitVfx; }, "PowerUpHit"},
                {[](M& m) { return &m.playerBloodDropVfx; }, "Blood"},
                {[](M& m) { return &m.singleFlyingEnemyHitVfx; }, "FlyingSingleHit"},
                {[](M& m) { return &m.stunHitVfx; }, "StunHit"},
                {[](M& m) { return &m.tripleEnemySingleHitVfx; }, "TripleHit"},
                {[](M& m) { return &m.warlockBatHitVfx; }, "BatHit"},
                {[](M& m) { return &m.bulletHitVfx01; }, "BulletHit01"},
                {[](M& m) { return &m.bulletHitVfx02; }, "BulletHit02"},
                {[](M& m) { return &m.bulletHitVfx03; }, "BulletHit03"}};
    }

    ParticleSystem* Effect(Node* parent, const std::string& name) {
        auto* ps = f.Spawn(name, parent)->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.looping = false;
        ps->main.duration = 0.3f;
        ps->main.startLifetime = FloatRange{0.3f};
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts = {Burst{0.0f, 8, 1, 0.01f}};
        return ps;
    }

    /// The effects that are playing now.
    std::vector<ParticleSystem*> Playing() {
        std::vector<ParticleSystem*> out;
        for (auto [field, name] : Kinds())
            if (ParticleSystem* ps = field(*vfx)->get(); ps && ps->isPlaying()) out.push_back(ps);
        return out;
    }

    /// An enemy with a real brain at `pos` (its set-up runs on the next frame).
    MiniEnemyBrain* Enemy(Vec3 pos, int colliders = 1) {
        Node* n = SpawnSleepingEnemy(f, "Enemy", pos);
        for (int i = 0; i < colliders; ++i) {
            Node* part = n;
            if (i > 0) {
                part = f.Spawn("Part" + std::to_string(i), n);
                part->layer = n->layer;
                part->SetLocalPosition(Vec3(0, 0.6f * i, 0));
            }
            part->AddComponent<SphereCollider>()->radius = 0.4f;
        }
        auto* brain = AddEnemyBrain<MiniEnemyBrain>(n, data);
        n->SetActive(true);
        return brain;
    }

    /// A practice target with no brain.
    TargetDummy* Dummy(Vec3 pos) { return SpawnDummy(f, pos, 0.4f, true, true); }

    /// Starts the round: time runs, and five seconds later the shake is allowed.
    void StartRound() { events->StartRound(); }
    size_t Shakes() { return f.engine().GetSystem<CameraSystem>()->activeImpulses(); }
};

}  // namespace gf::test
