// One upgrade card of the choice: picture, title, description and the level the upgrade reaches
// by taking it again. A tap takes the card's upgrade.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/upgrade_id.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Button;
class Image;
class Label;
class Upgrade;

class UI_UpgradeElement final : public Component {
    GF_TYPE(UI_UpgradeElement)

public:
    static void Describe(TypeBuilder<UI_UpgradeElement>& t);

    static constexpr std::string_view LVL = "LvL ";

    /// Wires the tap: the card takes the upgrade it offers at the moment of the tap.
    void OnFirstEnabled() override;

    /// Shows `upgrade` on the card; a level below 2 (a new upgrade) hides the level label. The
    /// panel the card is on (its nearest group) becomes visible.
    void FillUpgrade(const Upgrade& upgrade, int32_t lvl);

    Handle<Button> selectBtn;
    Handle<Image> iconImg;
    Handle<Label> nameTxt;
    Handle<Label> descriptionTxt;
    Handle<Label> lvlTxt;
    UpgradeID assignedUpgradeId = UpgradeID::GunPowder;
};

}  // namespace gf
