/*
 * Describes the upgrade asset for reflection and derives an id's name and icon from the enum's
 * member table.
 */
#include "progression/upgrade.h"

#include "platform/reflect/type_builder.h"

namespace gf {

std::string_view NameOf(UpgradeID id) {
    for (const auto& [name, value] : EnumMembers<UpgradeID>::members)
        if (value == static_cast<int>(id)) return name;
    return {};
}

std::string IconOf(UpgradeID id) {
    // An id without a name gives the bare prefix "upgrade-".
    return "upgrade-" + std::string(NameOf(id));
}

void Upgrade::Describe(TypeBuilder<Upgrade>& t) {
    t.Field("id", &Upgrade::id)
        .Field("isPowerUp", &Upgrade::isPowerUp)
        .Field("icon", &Upgrade::icon)
        .Field("description", &Upgrade::description);
}
GF_REGISTER(Upgrade)

}  // namespace gf
