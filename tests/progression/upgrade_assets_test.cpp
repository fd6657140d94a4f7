// The upgrade assets the game loads: one per upgrade id, of the kind the rest of the game expects
// of it, with its drawn picture and a card text that fits the card.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/resources/resources.h"
#include "platform/widgets/ui_painter.h"
#include "progression/upgrade.h"
#include "progression/upgrade_handler.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(UpgradeAssets, EachIdHasOneAssetOfItsKindWithItsPictureAndAShortText) {
    test::SceneFixture f;
    const std::vector<Upgrade*> assets =
        f.engine().resources().LoadAll<Upgrade>(UpgradeHandler::UpgradesPath);
    std::map<UpgradeID, const Upgrade*> byId;
    for (const Upgrade* u : assets) EXPECT_TRUE(byId.emplace(u->id, u).second) << NameOf(u->id);
    const std::vector<std::string> folders = SpriteFolders(f.engine().resources().contentDir());
    for (const auto& [name, value] : EnumMembers<UpgradeID>::members) {
        SCOPED_TRACE(name);
        const auto id = static_cast<UpgradeID>(value);
        ASSERT_TRUE(byId.count(id));
        const Upgrade& u = *byId[id];
        const bool stat =
            id == UpgradeID::AttackSpeed || id == UpgradeID::Health || id == UpgradeID::Damage;
        EXPECT_EQ(u.isPowerUp, !stat);
        EXPECT_EQ(u.icon, "upgrade-" + std::string(name));
        EXPECT_FALSE(FindSpriteFile(folders, u.icon).empty()) << "no drawn picture " << u.icon;
        // Three lines at most, each short enough for the card's text box.
        EXPECT_FALSE(u.description.empty());
        EXPECT_LE(std::count(u.description.begin(), u.description.end(), '\n'), 2);
        size_t line = 0;
        for (char ch : u.description) {
            line = ch == '\n' ? 0 : line + 1;
            EXPECT_LE(line, 22u) << u.description;
        }
    }
    EXPECT_EQ(assets.size(), EnumMembers<UpgradeID>::members.size());
}

}  // namespace
}  // namespace gf
