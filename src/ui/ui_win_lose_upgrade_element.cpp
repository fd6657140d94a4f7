/*
 * Adds an icon node to an upgrade's place and refits the "Name" label beside it, all in one call
 * to ShowIcon.
 */
#include "ui/ui_win_lose_upgrade_element.h"

#include <algorithm>

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"

namespace gf {

void UI_WinLoseUpgradeElement::Describe(TypeBuilder<UI_WinLoseUpgradeElement>& t) {
    t.Field("upgradeID", &UI_WinLoseUpgradeElement::upgradeID);
}
GF_REGISTER(UI_WinLoseUpgradeElement)

void UI_WinLoseUpgradeElement::ShowIcon(const std::string& sprite) {
    // The "Icon" child marks the work as done; without this check a second call would shift and
    // narrow the label again.
    if (node()->FindRelative("Icon")) return;
    Image* icon = scene().CreateNode("Icon", node())->AddComponent<Image>();
    icon->anchorMin = icon->anchorMax = Vec2(0.0f, 0.5f);
    icon->pivot = Vec2(0.0f, 0.5f);
    icon->position = Vec2(kIconMargin, 0.0f);
    icon->size = Vec2(kIconSide);
    icon->cornerRadius = kIconSide * 0.22f;
    icon->sprite = sprite;
    Node* nameNode = node()->FindRelative("Name");
    Label* name = nameNode ? nameNode->GetComponent<Label>() : nullptr;
    if (!name) return;
    const float room = kIconSide + 2.0f * kIconMargin;
    // room is 76 + 2 * 10 = 96. For a label with a centred pivot, moving it 48 right and taking 96
    // off its width shifts the left edge by 96 and leaves the right edge in place.
    name->position.x += room * 0.5f;
    name->size.x -= room;
    name->fontSize = std::min(name->fontSize, kNameFontSize);
    std::replace(name->text.begin(), name->text.end(), ' ', '\n');
}

}  // namespace gf
