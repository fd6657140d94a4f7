#include "platform/layers/layer_table.h"

#include <nlohmann/json.hpp>

namespace gf {

bool LayerTable::Load(const nlohmann::json& j, const std::string& file,
                      std::vector<std::string>& errors) {
    const size_t before = errors.size();
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_object()) {
        errors.push_back(file + ": /layers: expected an object of layer numbers by name");
        return false;
    }
    for (const auto& [name, number] : j["layers"].items()) {
        if (!number.is_number_integer() || number.get<int>() < 0 ||
            number.get<int>() >= kLayerCount) {
            errors.push_back(file + ": /layers/" + name + ": expected a layer number 0..31");
            continue;
        }
        const int n = number.get<int>();
        if (!names_[n].empty() && names_[n] != name) {
            errors.push_back(file + ": /layers/" + name + ": layer " + std::to_string(n) +
                             " is already \"" + names_[n] + "\"");
            continue;
        }
        names_[n] = name;
    }
    return errors.size() == before;
}

void LayerTable::Set(int number, std::string name) {
    if (number >= 0 && number < kLayerCount) names_[number] = std::move(name);
}

int LayerTable::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int number) const {
    static const std::string none;
    return number >= 0 && number < kLayerCount ? names_[number] : none;
}

uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int n = NameToLayer(name);
        if (n >= 0) mask |= 1u << n;
    }
    return mask;
}

}  // namespace gf
