// A level built in code the way a level scene lays it out: the round's events, the save store
// at a chosen level, a bare hero, a main camera, and the "Level" root with the bookkeeping,
// under which the tests add hand-placed enemies and fight areas with gates and waves. The
// wave enemies are the game's own enemy templates.
//
//   LevelFixture level(7);
//   Ai_CircleArea* area = level.Area(Vec3(0, 0, 20), {Ai_Wave{.mini = 5}});
//   level.Start();
//   area->OnAreaEntered();
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "framework/game_events.h"
#include "framework/save_data.h"
#include "level_flow/ai_circle_area.h"
#include "level_flow/ai_gate.h"
#include "level_flow/ai_manager.h"
#include "level_flow/ai_wave.h"
#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/resources/resources.h"
#include "player/player_brain.h"
#include "player/player_guide.h"
#include "scene_fixture.h"
#include "world_builders.h"

namespace gf::test {

struct LevelFixture {
    SceneFixture f;
    GameEvents* events = nullptr;
    PlayerBrain* hero = nullptr;
    PlayerGuide* guide = nullptr;
    Camera* camera = nullptr;
    Node* level = nullptr;
    Ai_Manager* manager = nullptr;
    std::vector<const Template*> templates;
    EnemyData placedData;

    explicit LevelFixture(int levelNumber = 1) {
        f.engine().prefs().SetInt("level", levelNumber - 1);
        f.Spawn("Save")->AddComponent<SaveData>();
        events = SpawnRound(f);
        f.time().timeScale = 1.0f;
        hero = SpawnBareHero(f, Vec3(0.0f, 0.0f, -5.0f));
        guide = f.Spawn("Guide")->AddComponent<PlayerGuide>();
        // High above the origin looking straight down: the origin and every area near it in
        // view.
        Node* eye = f.Spawn("Main Camera");
        eye->tag = "MainCamera";
        eye->SetPosition(Vec3(0.0f, 80.0f, 10.0f));
        eye->SetRotation(EulerDegrees(Vec3(90.0f, 0.0f, 0.0f)));
        camera = eye->AddComponent<Camera>();
        level = f.Spawn("Level");
        manager = level->AddComponent<Ai_Manager>();
        for (const char* kind : {"mini", "dodge", "flying", "flyingTriple", "tank", "grab"}) {
            std::string error;
            templates.push_back(
                f.engine().resources().LoadTemplate(std::string("enemies/") + kind, error));
            EXPECT_NE(templates.back(), nullptr) << error;
        }
        placedData.xp = 50;
        placedData.health = 10.0f;
    }

    /// An area under the level at `center` with an entrance and an exit gate node and one
    /// gate leaf whose blocker is a child of it.
    Ai_CircleArea* Area(Vec3 center, std::vector<Ai_Wave> waves, float radius = 6.0f,
                        const std::string& name = "Area") {
        Node* n = f.Spawn(name, level);
        Node* c = f.Spawn("Center", n);
        c->SetPosition(center);
        Node* enter = f.Spawn("Enter", n);
        enter->SetPosition(center - Vec3(0.0f, 0.0f, radius));
        Node* exit = f.Spawn("Exit", n);
        exit->SetPosition(center + Vec3(0.0f, 0.0f, radius));
        auto* area = n->AddComponent<Ai_CircleArea>();
        area->waves = std::move(waves);
        area->enemiesTemplate = templates;
        area->areaCenterPoint = c;
        area->EnterAreaGateParent = enter;
        area->ExitAreaGateParent = exit;
        area->radius = radius;
        Node* leaf = f.Spawn("Gate", enter);
        leaf->SetActive(false);  // created once its blocker is set, as a scene file has it
        Node* blocker = f.Spawn("Blocker", leaf);
        auto* gate = leaf->AddComponent<Ai_Gate>();
        gate->walkBlocker = blocker;
        leaf->SetActive(true);
        area->gates.emplace_back(gate);
        return area;
    }

    /// A hand-placed enemy under `parent` (the level by default), worth `placedData.xp`.
    EnemyBrainBase* Placed(Vec3 at, Node* parent = nullptr, bool active = true) {
        Node* n = f.Spawn("Placed", parent ? parent : level);
        n->SetActive(false);
        n->SetPosition(at);
        auto* brain = n->AddComponent<EnemyBrainBase>();
        brain->enemyData = &placedData;
        n->SetActive(active);
        return brain;
    }

    void Frames(int n) { f.Frames(n); }

    /// The first frame: the level start runs.
    void Start() { f.Frames(1); }

    void Simulate(float seconds) { f.Simulate(seconds); }
};

}  // namespace gf::test
