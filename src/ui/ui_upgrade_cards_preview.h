// For the upgrade-cards scene of the development build: deals chosen upgrades onto the three
// cards of an upgrade panel, as the HUD does at a level-up, and opens the panel to taps, so the
// cards and their pictures can be looked at, photographed and tapped without a fight. With an
// interval it deals the next three of its list again and again, round the list.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/upgrade_id.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Group;
class UI_UpgradeElement;

class UI_UpgradeCardsPreview final : public Component {
    GF_TYPE(UI_UpgradeCardsPreview)

public:
    static void Describe(TypeBuilder<UI_UpgradeCardsPreview>& t);

    /// The panel's group, made interactable.
    Handle<Group> panel;
    std::vector<Handle<UI_UpgradeElement>> cards;
    /// Dealt three at a time, in order.
    std::vector<UpgradeID> upgrades;
    /// The level label of each entry of `upgrades` (missing entries: a new upgrade).
    std::vector<int32_t> levels;
    /// Seconds of real time between two deals; 0 deals once.
    float interval = 0.0f;

    void OnFirstEnabled() override;
    /// Deals the next three upgrades of the list.
    void Deal();

private:
    size_t next_ = 0;
};

}  // namespace gf
