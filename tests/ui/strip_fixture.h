// A power-up strip as a level builds it: a closed path, six sibling slots that follow it and
// the placement that owns them. Built inside any scene fixture, so a hero can share the scene.
#pragma once

#include <vector>

#include "platform/spline/spline_follower.h"
#include "platform/spline/spline_path.h"
#include "scene_fixture.h"
#include "ui/ui_power_up_place_holder.h"
#include "ui/ui_power_up_placement.h"

namespace gf::test {

struct StripFixture {
    SplinePath* path = nullptr;
    UI_PowerUp_Placement* placement = nullptr;
    std::vector<UI_PowerUp_PlaceHolder*> slots;

    explicit StripFixture(SceneFixture& f) {
        path = f.Spawn("Path")->AddComponent<SplinePath>();
        std::vector<SplinePoint> points;
        for (Vec3 p : {Vec3(-2, 0, -2), Vec3(2, 0, -2), Vec3(2, 0, 2), Vec3(-2, 0, 2)})
            points.push_back({p});
        path->SetPoints(std::move(points));
        path->SetClosed(true);
        Node* strip = f.Spawn("Strip");
        placement = f.Spawn("Placement")->AddComponent<UI_PowerUp_Placement>();
        for (int i = 0; i < UI_PowerUp_PlaceHolder::kSlotCount; ++i) {
            Node* node = f.Spawn("Slot" + std::to_string(i), strip);
            node->AddComponent<SplineFollower>()->path = path;
            slots.push_back(node->AddComponent<UI_PowerUp_PlaceHolder>());
            placement->powerUp_PlaceHolders.emplace_back(slots.back());
        }
    }

    float lap(int slot) const { return slots[slot]->follower()->followDuration; }
};

}  // namespace gf::test
