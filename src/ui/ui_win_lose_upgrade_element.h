// One upgrade's place on a result panel: the node starts switched off and the panel switches
// it on when the hero took that upgrade. It shows the upgrade's picture beside its name.
#pragma once

#include <string>

#include "framework/upgrade_id.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class UI_WinLoseUpgradeElement final : public Component {
    GF_TYPE(UI_WinLoseUpgradeElement)

public:
    static void Describe(TypeBuilder<UI_WinLoseUpgradeElement>& t);

    /// Square side of the picture and the margin round it, in reference pixels.
    static constexpr float kIconSide = 76.0f;
    static constexpr float kIconMargin = 10.0f;
    /// The name's size beside the picture: the places are small, and a two-word name takes two
    /// lines there.
    static constexpr float kNameFontSize = 30.0f;

    /// Puts `sprite` at the place's left, once, and moves its "Name" label into the room left
    /// beside it. Done while the level is built, so showing the place later only switches it on.
    void ShowIcon(const std::string& sprite);

    UpgradeID upgradeID = UpgradeID::GunPowder;
};

}  // namespace gf
