// The upgrade cards as the panel template builds them: what a dealt card shows, and a finger's
// tap on a card taking its upgrade while the panel is open to taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/effect_cues.h"
#include "platform/input/input_system.h"
#include "platform/resources/resources.h"
#include "platform/scene/node.h"
#include "platform/widgets/button.h"
#include "platform/widgets/group.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "progression/upgrade.h"
#include "progression/upgrade_handler.h"
#include "scene_fixture.h"
#include "ui/ui_upgrade_element.h"

namespace gf {
namespace {

/// A bare panel from its template beside an upgrade handler, as a level's HUD holds it.
struct PanelFixture {
    test::SceneFixture f;
    Node* panel = nullptr;
    UpgradeHandler* handler = nullptr;
    std::vector<UI_UpgradeElement*> cards;

    PanelFixture() {
        f.engine().SetScreenSize(Vec2(540, 960));
        handler = f.Spawn("Upgrades")->AddComponent<UpgradeHandler>();
        std::string error;
        const Template* t = f.engine().resources().LoadTemplate("ui/upgrade_panel", error);
        EXPECT_TRUE(t) << error;
        std::vector<std::string> errors;
        if (t) panel = f.engine().content().Instantiate(f.scene(), *t, nullptr, errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        for (const char* name : {"Card0", "Card1", "Card2"}) {
            Node* card = panel ? panel->FindRelative(name) : nullptr;
            cards.push_back(card ? card->GetComponent<UI_UpgradeElement>() : nullptr);
            EXPECT_NE(cards.back(), nullptr) << name;
        }
        f.Frames(1);
    }
    const Upgrade& Asset(UpgradeID id) {
        for (const Upgrade* u : handler->allUpgrades)
            if (u->id == id) return *u;
        ADD_FAILURE() << "no asset for " << NameOf(id);
        return *handler->allUpgrades.front();
    }
    Group& group() { return *panel->GetComponent<Group>(); }
    void Tap(Vec2 pixel) {
        InputState& input = f.engine().GetSystem<InputSystem>()->state();
        input.PushPointerDown(pixel);
        f.Frames(1);
        input.PushPointerUp(pixel);
        f.Frames(1);
    }
};

TEST(UpgradeCard, ADealtCardShowsItsUpgradeAndTheLevelItReaches) {
    PanelFixture p;
    UI_UpgradeElement& card = *p.cards[1];
    for (const auto& [name, value] : EnumMembers<UpgradeID>::members) {
        const Upgrade& u = p.Asset(static_cast<UpgradeID>(value));
        card.FillUpgrade(u, -1);
        EXPECT_EQ(card.nameTxt->text, name);
        EXPECT_EQ(card.iconImg->sprite, u.icon);
        EXPECT_EQ(card.descriptionTxt->text, u.description);
        EXPECT_EQ(card.assignedUpgradeId, u.id);
    }
    struct Case {
        int32_t lvl;
        bool shown;
        const char* text;
    };
    for (const Case& c : {Case{-1, false, ""}, Case{1, false, ""}, Case{2, true, "LvL 2"},
                          Case{3, true, "LvL 3"}, Case{-1, false, ""}}) {
        card.FillUpgrade(p.Asset(UpgradeID::Damage), c.lvl);
        EXPECT_EQ(card.lvlTxt->enabled(), c.shown) << c.lvl;
        if (c.shown) {
            EXPECT_EQ(card.lvlTxt->text, c.text);
        }
    }
}

// The panel has nothing to show before its first offer: a HUD that has not dealt one shows no
// empty cards over the level.
TEST(UpgradeCard, ThePanelShowsOnlyOnceAnOfferIsDealt) {
    PanelFixture p;
    EXPECT_EQ(p.group().alpha, 0.0f);
    EXPECT_FALSE(p.group().interactable);
    p.cards[0]->FillUpgrade(p.Asset(UpgradeID::Slam), -1);
    EXPECT_EQ(p.group().alpha, 1.0f);
}

TEST(UpgradeCard, ATapOnACardTakesItsUpgradeOnlyWhileThePanelIsOpenToTaps) {
    for (bool open : {true, false}) {
        SCOPED_TRACE(open);
        PanelFixture p;
        const UpgradeID dealt[] = {UpgradeID::GunPowder, UpgradeID::Damage, UpgradeID::Wolf};
        for (int i = 0; i < 3; ++i) p.cards[i]->FillUpgrade(p.Asset(dealt[i]), -1);
        p.group().interactable = open;
        p.f.Frames(1);
        size_t closed = 0;
        const size_t token = cues::UpgradeChoice().AddListener([&](bool due) { closed += !due; });
        // Near the card's corner: the whole card is the button, not only its picture.
        const Rect r = p.cards[2]->selectBtn->rect();
        EXPECT_GE(r.size().y, 48.0f * 0.5f) << "a touch target of at least 48 reference pixels";
        p.Tap(r.max - Vec2(12.0f));
        cues::UpgradeChoice().RemoveListener(token);
        if (open) {
            EXPECT_EQ(p.handler->GetPlayerUpgrades(), std::vector<UpgradeID>{UpgradeID::Wolf});
            EXPECT_EQ(closed, 1u);
        } else {
            EXPECT_TRUE(p.handler->GetPlayerUpgrades().empty());
            EXPECT_EQ(closed, 0u);
        }
    }
}

}  // namespace
}  // namespace gf
