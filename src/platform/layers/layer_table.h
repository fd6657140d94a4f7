// The project's named layers (content/layers.json): numbers 0..31 by name, and masks.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

class LayerTable {
public:
    static constexpr int kLayerCount = 32;

    /// Reads {"layers": {"Name": number, ...}}; appends "file: /path: message" lines to `errors`.
    bool Load(const nlohmann::json& j, const std::string& file, std::vector<std::string>& errors);
    void Set(int number, std::string name);

    /// The layer's number, or -1 when the project defines no such layer.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int number) const;
    /// Bit n set for layer n of each name; an undefined name adds no bit.
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kLayerCount> names_{};
};

}  // namespace gf
