// A hero as the level builds it: the root with its brain, controller and character setup, and a
// parent of character models, each with its CharacterData and the anchor nodes. The models'
// stats are the authored assets under content/data/PlayerData.
#pragma once

#include <string>
#include <vector>

#include "framework/save_data.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/resources/resources.h"
#include "player/character_data.h"
#include "player/character_setup.h"
#include "player/player_anim_controller.h"
#include "player/player_brain.h"
#include "player/player_controller.h"
#include "player/player_data.h"
#include "scene_fixture.h"
#include "weapons/player_target_data.h"
#include "weapons/target_finder.h"

namespace gf::test {

inline const char* const kCharacterAssets[] = {"PlayerData/Pistol01", "PlayerData/Pistol02",
                                               "PlayerData/Pistol03"};

struct HeroFixture {
    /// `equipped` < 0 builds no save store.
    explicit HeroFixture(int equipped = -1, size_t models = 3) {
        if (equipped >= 0) {
            f.engine().prefs().SetInt(SaveData::FIRST_PLAY, 1);  // not a first launch
            f.engine().prefs().SetInt(SaveData::CURRENT_EQUIPPED, equipped);
            f.Spawn("Save")->AddComponent<SaveData>();
        }
        root = f.Spawn("Hero");
        brain = root->AddComponent<PlayerBrain>();
        controller = root->AddComponent<PlayerController>();
        setup = root->AddComponent<CharacterSetup>();
        Node* parent = f.Spawn("Characters", root);
        setup->charactersParent = parent;
        for (size_t i = 0; i < models; ++i) {
            Node* model = f.Spawn("Model" + std::to_string(i), parent);
            model->AddComponent<Animator>()->controllerPath = "player/ranged";
            auto* driver = model->AddComponent<PlayerAnimController>();
            driver->RangedController =
                f.engine().GetSystem<AnimationSystem>()->LoadController("player/ranged");
            auto* data = model->AddComponent<CharacterData>();
            data->playerData = f.engine().resources().Load<PlayerData>(kCharacterAssets[i % 3]);
            Node* body = f.Spawn("Body", model);
            for (const char* anchor : {"CastPoint", "HoldingPoint", "DamageWispPoint"})
                f.Spawn(anchor, body);
            Node* finder = f.Spawn("TargetFinder", model);
            finder->AddComponent<TargetFinder>();
            finder->AddComponent<PlayerTargetData>();
            f.Spawn("LegL", model);
            f.Spawn("LegR", model);
            this->models.push_back(model);
        }
    }

    /// The frame of the hand-over, and the one in which the brain reads its data.
    void Start() { f.Frames(2); }
    PlayerData& data() { return *brain->playerData; }

    SceneFixture f;
    Node* root = nullptr;
    PlayerBrain* brain = nullptr;
    PlayerController* controller = nullptr;
    CharacterSetup* setup = nullptr;
    std::vector<Node*> models;
};

}  // namespace gf::test
