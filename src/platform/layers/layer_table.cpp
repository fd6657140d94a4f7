/*
 * Keeps the names of the numbered layers and which pairs of them collide. Load fills the names
 * first, then resets the collision matrix and clears the pairs listed as ignored, which are looked
 * up by name. The matrix is one bit mask per layer, and SetLayersCollide writes both halves so
 * that it stays symmetric.
 */
#include "platform/layers/layer_table.h"

#include <nlohmann/json.hpp>

namespace gf {

bool LayerTable::Load(const nlohmann::json& j, const std::string& file,
                      std::vector<std::string>& errors) {
    // The caller's list may already hold errors from elsewhere, so success is judged by whether it
    // grew.
    const size_t before = errors.size();
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_object()) {
        errors.push_back(file + ": /layers: expected an object of layer numbers by name");
        return false;
    }
    for (const auto& [name, number] : j["layers"].items()) {
        // The range is checked at full width before narrowing to int; 4294967296 could otherwise
        // wrap to 0 and pass as a layer.
        if (!number.is_number_integer() || number.get<long long>() < 0 ||
            number.get<long long>() >= kLayerCount) {
            errors.push_back(file + ": /layers/" + name + ": expected a layer number 0..31");
            continue;
        }
        const int n = number.get<int>();
        // The first name to claim a number keeps it. Names from an earlier Load or Set are still
        // in the table and count too, while the same name again is accepted.
        if (!names_[n].empty() && names_[n] != name) {
            errors.push_back(file + ": /layers/" + name + ": layer " + std::to_string(n) +
                             " is already \"" + names_[n] + "\"");
            continue;
        }
        names_[n] = name;
    }
    // Starts over from everything colliding, so ignored pairs from an earlier load do not linger.
    // This is not reached when the layers object itself is missing or malformed.
    collides_ = AllCollide();
    if (j.contains("ignoreCollisions")) LoadMatrix(j["ignoreCollisions"], file, errors);
    return errors.size() == before;
}

// Needs the names in place already. A bad entry is reported with its index and skipped, and the
// remaining pairs still take effect.
bool LayerTable::LoadMatrix(const nlohmann::json& pairs, const std::string& file,
                            std::vector<std::string>& errors) {
    if (!pairs.is_array()) {
        errors.push_back(file + ": /ignoreCollisions: expected an array of [layer, layer] pairs");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string where = file + ": /ignoreCollisions/" + std::to_string(i);
        const auto& pair = pairs[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            errors.push_back(where + ": expected a pair of layer names");
            ok = false;
            continue;
        }
        const int a = NameToLayer(pair[0].get<std::string>());
        const int b = NameToLayer(pair[1].get<std::string>());
        if (a < 0 || b < 0) {
            // Names the first of the two that is unknown; if both are, the second goes
            // unmentioned.
            errors.push_back(where + ": no layer named \"" +
                             pair[a < 0 ? 0 : 1].get<std::string>() + "\"");
            ok = false;
            continue;
        }
        SetLayersCollide(a, b, false);
    }
    return ok;
}

bool LayerTable::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    // Bit b of row a. With layers 3 and 5 ignoring each other, row 3 lacks bit 5 and row 5 lacks
    // bit 3, so the order of the arguments does not matter.
    return (collides_[a] >> b) & 1u;
}

uint32_t LayerTable::CollisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? collides_[layer] : 0u;
}

void LayerTable::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
}

void LayerTable::Set(int number, std::string name) {
    if (number >= 0 && number < kLayerCount) names_[number] = std::move(name);
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int number) const {
    // A reference is returned, so the out-of-range answer must be a string that outlives the call.
    static const std::string none;
    return number >= 0 && number < kLayerCount ? names_[number] : none;
}

uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int n = NameToLayer(name);
        // Unknown names add nothing, so a mistyped one quietly narrows the mask. Layers 2 and 5
        // give 4 + 32 = 36.
        if (n >= 0) mask |= 1u << n;
    }
    return mask;
}

}  // namespace gf
