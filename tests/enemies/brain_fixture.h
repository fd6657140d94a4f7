// A hero and enemies as the fight areas build them: each enemy on the "Enemy" layer with its
// brain, data, collider, body and health visuals (a world canvas → frame → fill image), and
// the managers its removal reports to. The hero is a bare brain whose node stands for him.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "enemies/enemy_health_visuals.h"
#include "framework/game_events.h"
#include "level_flow/ai_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/widgets/image.h"
#include "platform/widgets/world_canvas.h"
#include "player/player_brain.h"
#include "progression/xp_dot_object.h"
#include "progression/xp_progress.h"
#include "scene_fixture.h"
#include "vfx/global_vfx_manager.h"
#include "world_builders.h"

namespace gf::test {

struct BrainFixture {
    SceneFixture f;
    PlayerBrain* hero = nullptr;
    GameEvents* events = nullptr;
    Ai_Manager* manager = nullptr;
    XpProgress* xp = nullptr;
    std::vector<XpDotObject*> dots;
    SoundManager* sounds = nullptr;
    GlobalVfxManager* vfx = nullptr;
    EnemyData data;
    Material material;

    BrainFixture() {
        data.health = 30.0f;
        data.xp = 10;
        data.size = 2;
        data.playerDetectionRadius = 8.0f;
        data.agentStoppingDistance = 1.5f;
        data.damagePower = 7.0f;
        material.color = Color(0.9f, 0.9f, 0.8f, 1.0f);
        // A level opens frozen; these stories play inside a running round.
        events = SpawnRound(f);
        f.time().timeScale = 1.0f;
        hero = SpawnBareHero(f);
        manager = f.Spawn("Ai")->AddComponent<Ai_Manager>();
        // The bar with a pool of dots: a dying enemy pays its experience through them.
        Node* bar = f.Spawn("Xp");
        bar->SetActive(false);
        for (int i = 0; i < 6; ++i)
            dots.push_back(f.Spawn("Dot", bar)->AddComponent<XpDotObject>());
        xp = bar->AddComponent<XpProgress>();
        bar->SetActive(true);
        Node* audio = f.Spawn("Sounds");
        sounds = audio->AddComponent<SoundManager>();
        for (const char* clip : {"EnemyDeath1", "EnemyDeath2"}) {
            auto* src = f.Spawn(clip, audio)->AddComponent<AudioSource>();
            src->clip = clip;
            sounds->enemyDeathSoundsArray.emplace_back(src);
        }
        Node* effects = f.Spawn("Effects");
        vfx = effects->AddComponent<GlobalVfxManager>();
        auto* burst = f.Spawn("DeathBurst", effects)->AddComponent<ParticleSystem>();
        burst->main.playOnAwake = false;
        burst->main.looping = false;
        vfx->enemiesDeathVfx = burst;
    }

    /// Experience on its way to the bar: the worth of every dot launched and not yet landed.
    float XpInFlight() const {
        float sum = 0.0f;
        for (const XpDotObject* d : dots)
            if (!d->isIdle()) sum += d->lastXpValue;
        return sum;
    }

    /// An enemy with brain type T at `pos`; its first-enabled set-up runs on the next frame.
    template <class T>
    T* Enemy(Vec3 pos, std::string name = "Enemy") {
        Node* n = SpawnSleepingEnemy(f, std::move(name), pos);
        n->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* renderer = n->AddComponent<MeshRenderer>();
        renderer->material = &material;
        Node* canvas = f.Spawn("HealthCanvas", n);
        canvas->AddComponent<WorldCanvas>();
        Node* frame = f.Spawn("Frame", canvas);
        frame->AddComponent<Image>();
        auto* fill = f.Spawn("Fill", frame)->AddComponent<Image>();
        auto* visuals = n->AddComponent<EnemyHealthVisuals>();
        visuals->enemyRenderer = renderer;
        visuals->healthBarImg = fill;
        T* brain = AddEnemyBrain<T>(n, data);
        n->SetActive(true);
        return brain;
    }

    static Image* Bar(EnemyBrainBase* e) { return e->healthVisuals->healthBarImg.get(); }

    void Frames(int n) { f.Frames(n); }
    void Simulate(float s) { f.Simulate(s); }
};

}  // namespace gf::test
