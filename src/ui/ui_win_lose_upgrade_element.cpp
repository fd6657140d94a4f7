#include "ui/ui_win_lose_upgrade_element.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void UI_WinLoseUpgradeElement::Describe(TypeBuilder<UI_WinLoseUpgradeElement>& t) {
    t.Field("upgradeID", &UI_WinLoseUpgradeElement::upgradeID);
}
GF_REGISTER(UI_WinLoseUpgradeElement)

}  // namespace gf
