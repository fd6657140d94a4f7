// The project's named layers (content/layers.json): numbers 0..31 by name, masks, and the
// layer collision matrix (which pairs of layers the physics lets touch).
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

    /// Reads {"layers": {"Name": number, ...}, "ignoreCollisions": [["A", "B"], ...]}; appends
    /// "file: /path: message" lines to `errors`. Every pair of layers collides unless listed.
    bool Load(const nlohmann::json& j, const std::string& file, std::vector<std::string>& errors);
    void Set(int number, std::string name);

    /// The layer's number, or -1 when the project defines no such layer.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int number) const;
    /// Bit n set for layer n of each name; an undefined name adds no bit.
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    /// Whether colliders on layers `a` and `b` (0..31) may touch, trigger and block each other.
    bool LayersCollide(int a, int b) const;
    /// Bit n set for every layer n that `layer` collides with.
    uint32_t CollisionMask(int layer) const;
    void SetLayersCollide(int a, int b, bool collide);

private:
    bool LoadMatrix(const nlohmann::json& pairs, const std::string& file,
                    std::vector<std::string>& errors);

    std::array<std::string, kLayerCount> names_{};
    std::array<uint32_t, kLayerCount> collides_ = AllCollide();

    static constexpr std::array<uint32_t, kLayerCount> AllCollide() {
        std::array<uint32_t, kLayerCount> a{};
        for (auto& m : a) m = ~0u;
        return a;
    }
};

}  // namespace gf
