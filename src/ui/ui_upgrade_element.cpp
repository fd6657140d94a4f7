/*
 * Shows one offered upgrade on a card and reports when the player picks it. FillUpgrade writes the
 * widgets and stores the id in assignedUpgradeId. The click listener, added at the first enabling,
 * reads that field at the tap, so one listener serves every later offer.
 */
#include "ui/ui_upgrade_element.h"

#include <string>

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/widgets/button.h"
#include "platform/widgets/group.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "progression/upgrade.h"
#include "progression/upgrade_handler.h"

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

void UI_UpgradeElement::OnFirstEnabled() {
    if (Button* button = selectBtn.get())
        button->onClick.AddListener(this, [this] {
            if (UpgradeHandler* upgrades = UpgradeHandler::Existing())
                upgrades->OnUpgradeSelectedByPlayer(assignedUpgradeId);
        });
}

void UI_UpgradeElement::FillUpgrade(const Upgrade& upgrade, int32_t lvl) {
    // The panel is authored transparent: until a first offer is dealt it has nothing to show,
    // and a scene whose HUD never deals one shows no empty cards.
    if (Group* panel = node()->GetComponentInParent<Group>()) panel->alpha = 1.0f;
    // Each widget is optional and checked by itself; with some absent the rest are still filled
    // and the id is still stored.
    if (Image* icon = iconImg.get()) icon->sprite = upgrade.icon;
    if (Label* name = nameTxt.get()) name->SetText(std::string(NameOf(upgrade.id)));
    if (Label* description = descriptionTxt.get()) description->SetText(upgrade.description);
    assignedUpgradeId = upgrade.id;
    if (Label* level = lvlTxt.get()) {
        // Set in both directions because a card is filled again and again: after a level 1 offer
        // hid the label, a level 3 offer has to bring it back. Levels below 2, including -1 for a
        // new upgrade, show no number.
        level->SetEnabled(lvl >= 2);
        if (lvl >= 2) level->SetText(std::string(LVL) + std::to_string(lvl));
    }
}

}  // namespace gf
