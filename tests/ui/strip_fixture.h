// A power-up strip as a level builds it: a closed path through four point nodes, six sibling
// slots that follow it, the placement that owns them, one icon per power-up waiting hidden, the
// manager that puts earned ones on the strip and the pool it asks which power-up an upgrade is.
// Built inside any scene fixture, so a hero can share the scene.
#pragma once

#include <vector>

#include "framework/power_up_type.h"
#include "platform/spline/spline_follower.h"
#include "platform/spline/spline_path.h"
#include "platform/widgets/group.h"
#include "powerups/pu_pool.h"
#include "scene_fixture.h"
#include "ui/ui_power_up.h"
#include "ui/ui_power_up_path.h"
#include "ui/ui_power_up_place_holder.h"
#include "ui/ui_power_up_placement.h"
#include "ui/ui_power_ups_manager.h"

namespace gf::test {

struct StripFixture {
    std::vector<Node*> points;
    SplinePath* path = nullptr;
    UI_PowerUp_Placement* placement = nullptr;
    UI_PowerUpsManager* manager = nullptr;
    std::vector<UI_PowerUp_PlaceHolder*> slots;
    std::vector<UI_PowerUp*> icons;  // indexed by PowerUpType::PowerUp
    Node* iconParent = nullptr;

    explicit StripFixture(SceneFixture& f) {
        Node* pathNode = f.Spawn("Path");
        pathNode->SetActive(false);
        path = pathNode->AddComponent<SplinePath>();
        auto* pathPoints = pathNode->AddComponent<UI_PowerUpPath>();
        for (Vec3 p : {Vec3(-2, 0, -2), Vec3(2, 0, -2), Vec3(2, 0, 2), Vec3(-2, 0, 2)}) {
            points.push_back(f.Spawn("Point" + std::to_string(points.size()), pathNode));
            points.back()->SetPosition(p);
            pathPoints->pathPoints.emplace_back(points.back());
        }
        pathNode->SetActive(true);

        f.Spawn("PowerUps")->AddComponent<PU_Pool>();
        Node* strip = f.Spawn("Strip");
        placement = f.Spawn("Placement")->AddComponent<UI_PowerUp_Placement>();
        for (int i = 0; i < UI_PowerUp_PlaceHolder::kSlotCount; ++i) {
            Node* node = f.Spawn("Slot" + std::to_string(i), strip);
            node->AddComponent<Group>()->size = Vec2(100, 100);
            node->AddComponent<SplineFollower>()->path = path;
            slots.push_back(node->AddComponent<UI_PowerUp_PlaceHolder>());
            placement->powerUp_PlaceHolders.emplace_back(slots.back());
        }
        manager = f.Spawn("Manager")->AddComponent<UI_PowerUpsManager>();
        iconParent = f.Spawn("Icons");
        for (int id = 0; id < static_cast<int>(PowerUpType::PowerUp::None); ++id) {
            Node* node = f.Spawn("Icon" + std::to_string(id), iconParent);
            node->SetActive(false);
            icons.push_back(node->AddComponent<UI_PowerUp>());
            icons.back()->powerUp = static_cast<PowerUpType::PowerUp>(id);
            manager->allUiPowerUps.emplace_back(icons.back());
        }
    }

    float lap(int slot) const { return slots[slot]->follower()->followDuration; }
    UI_PowerUp* icon(PowerUpType::PowerUp id) const { return icons[static_cast<size_t>(id)]; }
    /// The slot the icon rides on, or nullptr.
    UI_PowerUp_PlaceHolder* SlotOf(PowerUpType::PowerUp id) const {
        for (UI_PowerUp_PlaceHolder* s : slots)
            if (icon(id)->node()->parent() == s->node()) return s;
        return nullptr;
    }
};

}  // namespace gf::test
