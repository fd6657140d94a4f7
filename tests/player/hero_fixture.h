// A hero as the level builds it: the root with its brain, controller and character setup, and a
// parent of character models, each with its CharacterData and the anchor nodes. The models'
// stats are the authored assets under content/data/PlayerData.
#pragma once

#include <string>
#include <vector>

#include "framework/save_data.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/particles/particle_system.h"
#include "platform/resources/resources.h"
#include "player/character_data.h"
#include "player/character_setup.h"
#include "player/player_anim_controller.h"
#include "player/player_brain.h"
#include "player/player_controller.h"
#include "player/player_data.h"
#include "scene_fixture.h"
#include "weapons/bullet_collision.h"
#include "weapons/gun.h"
#include "weapons/gun_manager.h"
#include "weapons/gun_recoil.h"
#include "weapons/ik_gun_holder.h"
#include "weapons/ik_target_setter.h"
#include "weapons/player_target_data.h"
#include "weapons/target_finder.h"

namespace gf::test {

// Model i takes entry i % 3, so a fourth model would use the first asset again.
inline const char* const kCharacterAssets[] = {"PlayerData/Pistol01", "PlayerData/Pistol02",
                                               "PlayerData/Pistol03"};

// The constructor builds the tree and runs no frame, so a test can still add nodes, set fields or
// change the saved values before it calls Start. Without a save store the first model is the one
// worn.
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
        guns = root->AddComponent<GunManager>();
        setup = root->AddComponent<CharacterSetup>();
        Node* parent = f.Spawn("Characters", root);
        // Set after the component was added, which is in time because no frame has run yet.
        setup->charactersParent = parent;
        for (size_t i = 0; i < models; ++i) {
            Node* model = f.Spawn("Model" + std::to_string(i), parent);
            // Authored off: the setup switches the equipped one on, so only its single-instance
            // parts (aim setter, target finder) ever register.
            model->SetActive(false);
            model->AddComponent<Animator>()->controllerPath = "player/ranged";
            auto* setter = model->AddComponent<IKTargetSetter>();
            auto* driver = model->AddComponent<PlayerAnimController>();
            driver->RangedController =
                f.engine().GetSystem<AnimationSystem>()->LoadController("player/ranged");
            auto* data = model->AddComponent<CharacterData>();
            data->playerData = f.engine().resources().Load<PlayerData>(kCharacterAssets[i % 3]);
            Node* body = f.Spawn("Body", model);
            body->SetLocalPosition(Vec3(0, 1, 0));
            Node* rest = f.Spawn("Rest", model);
            // Ten units ahead at the height of the body; both arms share this node as their
            // default point.
            rest->SetLocalPosition(Vec3(0, 1, 10));
            // Recoil heights are in the aim nodes' local units: a shoulder frame of 1/100 scale.
            Node* shoulders = f.Spawn("Shoulders", body);
            shoulders->SetLocalScale(Vec3(0.01f));
            Gun* hands[2] = {};
            IkGunHolder* arms[2] = {};
            for (int side = 0; side < 2; ++side) {
                Node* aim = f.Spawn(std::string(side == 0 ? CharacterSetup::kLeftAimRotator
                                                          : CharacterSetup::kRightAimRotator),
                                    shoulders);
                // Under the 1/100 scale of the shoulders, 40 local units put each aim node 0.4 to
                // its side of the body.
                aim->SetLocalPosition(Vec3(side == 0 ? -40.0f : 40.0f, GunRecoil::kRestHeight, 0));
                arms[side] = aim->AddComponent<IkGunHolder>();
                arms[side]->defaultPoint = rest;
                // The two ranges mirror each other: each arm reaches 90 to its own side and 30
                // across the middle.
                arms[side]->min = side == 0 ? -90.0f : -30.0f;
                arms[side]->max = side == 0 ? 30.0f : 90.0f;
                aim->AddComponent<GunRecoil>();
                Node* gun = f.Spawn("Gun", aim);
                Node* bullets = f.Spawn("Bullets", gun);
                auto* ps = bullets->AddComponent<ParticleSystem>();
                ps->main.looping = false;
                // With looping off as well, nothing is emitted until something plays the system,
                // so a test sees no stray bullets at the start.
                ps->main.playOnAwake = false;
                ps->main.duration = 0.1f;
                // At speed 40 and a lifetime of 1, a bullet that hits nothing travels about 40
                // units.
                ps->main.startSpeed = FloatRange{40.0f};
                ps->main.startLifetime = FloatRange{1.0f};
                ps->main.startSize = FloatRange{0.1f};
                // Bullets already in flight keep their course when the gun turns or the hero
                // moves.
                ps->main.simulationSpace = SimulationSpace::World;
                // No steady stream: the burst below is the sole source of bullets.
                ps->emission.rateOverTime = 0.0f;
                ps->emission.bursts = {Burst{0.0f, 3, 1, 0.01f}};
                ps->shape.angle = 0.0f;
                ps->shape.radius = 0.01f;
                ps->collision.enabled = true;
                // Bullets collide with this layer alone, so they pass through the hero and the
                // ground.
                ps->collision.collidesWith = {"Enemy"};
                ps->collision.lifetimeLoss = 1.0f;
                bullets->AddComponent<BulletCollision>();
                hands[side] = gun->AddComponent<Gun>();
            }
            // Index 0 is the left side here and in the guns below, matching the names and ranges
            // chosen by side in the loop.
            setter->leftIKTarget = arms[0];
            setter->rightIKTarget = arms[1];
            data->leftGun = hands[0];
            data->rightGun = hands[1];
            // The setup's results are checked by these names and by their place two levels below
            // the model, so a rename or a move breaks those tests.
            for (const char* anchor : {"CastPoint", "HoldingPoint", "DamageWispPoint"})
                f.Spawn(anchor, body);
            Node* finder = f.Spawn("TargetFinder", model);
            finder->AddComponent<TargetFinder>();
            finder->AddComponent<PlayerTargetData>();
            f.Spawn("LegL", model);
            f.Spawn("LegR", model);
            // The constructor's parameter models, a count, hides the member of the same name, so
            // this-> is needed to reach the list.
            this->models.push_back(model);
        }
    }

    /// The frame of the hand-over, and the one in which the brain reads its data.
    void Start() { f.Frames(2); }
    // Valid only after Start, once the hand-over has given the brain its playerData.
    PlayerData& data() { return *brain->playerData; }

    // Declared first, so it exists before the constructor body spawns anything and is destroyed
    // last. The pointers below refer to things living in its scene; tests must not delete them or
    // keep them beyond the fixture.
    SceneFixture f;
    Node* root = nullptr;
    PlayerBrain* brain = nullptr;
    PlayerController* controller = nullptr;
    GunManager* guns = nullptr;
    CharacterSetup* setup = nullptr;
    // In the order of building, so an index here is also the number passed as equipped.
    std::vector<Node*> models;
};

}  // namespace gf::test
