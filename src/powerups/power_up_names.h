// The content names of power-up and upgrade ids, for log lines that must say which one.
#pragma once

#include <string_view>

#include "framework/power_up_type.h"
#include "framework/upgrade_id.h"

namespace gf {

template <class E>
std::string_view MemberName(E value) {
    for (const auto& [name, number] : EnumMembers<E>::members)
        if (number == static_cast<int>(value)) return name;
    return "?";
}

inline std::string_view PowerUpName(PowerUpType::PowerUp id) {
    return MemberName(id);
}

inline std::string_view UpgradeName(UpgradeID id) {
    return MemberName(id);
}

}  // namespace gf
