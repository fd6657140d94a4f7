#include "ui/ui_upgrade_element.h"

#include <string>

#include "platform/reflect/codec.h"
#include "platform/reflect/type_builder.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "progression/upgrade.h"

namespace gf {

void UI_UpgradeElement::Describe(TypeBuilder<UI_UpgradeElement>& t) {
    t.Field("selectBtn", &UI_UpgradeElement::selectBtn)
        .Field("iconImg", &UI_UpgradeElement::iconImg)
        .Field("nameTxt", &UI_UpgradeElement::nameTxt)
        .Field("descriptionTxt", &UI_UpgradeElement::descriptionTxt)
        .Field("lvlTxt", &UI_UpgradeElement::lvlTxt)
        .State("assignedUpgradeId", &UI_UpgradeElement::assignedUpgradeId);
}
GF_REGISTER(UI_UpgradeElement)

void UI_UpgradeElement::FillUpgrade(const Upgrade& upgrade, int32_t lvl) {
    if (Image* icon = iconImg.get()) icon->sprite = upgrade.icon;
    if (Label* name = nameTxt.get()) {
        for (const auto& [memberName, value] : EnumMembers<UpgradeID>::members)
            if (value == static_cast<int>(upgrade.id)) name->SetText(std::string(memberName));
    }
    if (Label* description = descriptionTxt.get()) description->SetText(upgrade.description);
    assignedUpgradeId = upgrade.id;
    if (Label* level = lvlTxt.get()) {
        level->SetEnabled(lvl >= 2);
        if (lvl >= 2) level->SetText(std::string(LVL) + std::to_string(lvl));
    }
}

}  // namespace gf
