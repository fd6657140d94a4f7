// One upgrade a card can offer: a power-up or a stat upgrade of the hero, with its card's picture
// and text. A data asset of the folder content/data/CurrentUpgrades/, one per upgrade id.
#pragma once

#include <string>

#include "framework/upgrade_id.h"
#include "platform/resources/asset.h"

namespace gf {

template <class T>
class TypeBuilder;

class Upgrade final : public Asset {
    GF_TYPE(Upgrade)

public:
    static void Describe(TypeBuilder<Upgrade>& t);

    UpgradeID id = UpgradeID::GunPowder;
    bool isPowerUp = false;
    /// The card's picture: a sprite name (content/sprites/NAME.png or a drawn icon).
    std::string icon;
    std::string description;
};

}  // namespace gf
