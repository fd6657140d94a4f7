/*
 * Fills the cards with upgrades from a fixed list. Each deal loads the upgrade assets, finds the
 * one for each listed id and passes it with its level to the card. next_ is kept between deals, so
 * each continues where the last one ended.
 */
#include "ui/ui_upgrade_cards_preview.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/resources/resources.h"
#include "platform/widgets/group.h"
#include "progression/upgrade.h"
#include "progression/upgrade_handler.h"
#include "ui/ui_upgrade_element.h"

namespace gf {

void UI_UpgradeCardsPreview::Describe(TypeBuilder<UI_UpgradeCardsPreview>& t) {
    t.Field("panel", &UI_UpgradeCardsPreview::panel)
        .Field("cards", &UI_UpgradeCardsPreview::cards)
        .Field("upgrades", &UI_UpgradeCardsPreview::upgrades)
        .Field("levels", &UI_UpgradeCardsPreview::levels)
        .Field("interval", &UI_UpgradeCardsPreview::interval, {0, 60})
        .Op("Deal", &UI_UpgradeCardsPreview::Deal);
}
GF_REGISTER(UI_UpgradeCardsPreview)

void UI_UpgradeCardsPreview::OnFirstEnabled() {
    if (Group* group = panel.get()) group->interactable = true;
    Deal();
}

void UI_UpgradeCardsPreview::Deal() {
    // Also guards the remainder below, which would divide by zero on an empty list.
    if (upgrades.empty()) return;
    const std::vector<Upgrade*> assets =
        engine().resources().LoadAll<Upgrade>(UpgradeHandler::UpgradesPath);
    for (const Handle<UI_UpgradeElement>& handle : cards) {
        // With five upgrades and three cards the first deal uses entries 0, 1, 2 and the second 3,
        // 4, 0. An absent card still uses up its entry.
        const size_t index = next_++ % upgrades.size();
        const UpgradeID id = upgrades[index];
        const auto asset = std::find_if(assets.begin(), assets.end(),
                                        [id](const Upgrade* u) { return u->id == id; });
        UI_UpgradeElement* card = handle.get();
        // An id without an asset leaves the card as it was. A missing level becomes -1, for which
        // the card hides its level label.
        if (card && asset != assets.end())
            card->FillUpgrade(**asset, index < levels.size() ? levels[index] : -1);
    }
    if (interval > 0.0f)
        CallLater(
            interval, [this] { Deal(); }, true);
}

}  // namespace gf
