// One upgrade a card can offer: a power-up or a stat upgrade of the hero, with its card's picture
// and text. A data asset of the folder content/data/CurrentUpgrades/, one per upgrade id.
#pragma once

#include <string>
#include <string_view>

#include "framework/upgrade_id.h"
#include "platform/resources/asset.h"

namespace gf {

template <class T>
class TypeBuilder;

/// The id's name as the cards spell it ("GunPowder", "HandOfGod"); empty for an unknown number.
std::string_view NameOf(UpgradeID id);
/// The sprite of an id's picture: "upgrade-" followed by its name.
std::string IconOf(UpgradeID id);

class Upgrade final : public Asset {
    GF_TYPE(Upgrade)

public:
    static void Describe(TypeBuilder<Upgrade>& t);

    UpgradeID id = UpgradeID::GunPowder;
    bool isPowerUp = false;
    /// The card's picture: a sprite name (content/sprites/NAME.png or a drawn icon, IconOf).
    std::string icon;
    std::string description;
};

}  // namespace gf
