// One upgrade's place on a result panel: the node starts switched off and the panel switches
// it on when the hero took that upgrade. It shows the upgrade's name until icons are drawn.
#pragma once

#include "framework/upgrade_id.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class UI_WinLoseUpgradeElement final : public Component {
    GF_TYPE(UI_WinLoseUpgradeElement)

public:
    static void Describe(TypeBuilder<UI_WinLoseUpgradeElement>& t);

    UpgradeID upgradeID = UpgradeID::GunPowder;
};

}  // namespace gf
