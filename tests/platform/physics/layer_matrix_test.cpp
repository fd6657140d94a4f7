// The layer collision matrix read from layers.json, and its errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/layers/layer_table.h"

namespace gf {
namespace {

// Loads layer tables from inline JSON and checks both the resulting collision matrix and the
// messages for malformed pairs. Names under "layers" give the numbers that "ignoreCollisions"
// refers to, and the queries then use those numbers.
TEST(LayerMatrixTest, ListedPairsStopCollidingBothWays) {
    LayerTable t;
    std::vector<std::string> errors;
    const auto j = nlohmann::json::parse(R"({"layers": {"Projectile": 8, "Player": 14, "Enemy": 12},
                                             "ignoreCollisions": [["Projectile", "Player"]]})");
    ASSERT_TRUE(t.Load(j, "layers.json", errors));
    EXPECT_FALSE(t.LayersCollide(8, 14));
    EXPECT_FALSE(t.LayersCollide(14, 8));
    EXPECT_TRUE(t.LayersCollide(8, 12));
    EXPECT_TRUE(t.LayersCollide(14, 14));
    EXPECT_EQ(t.CollisionMask(8) & (1u << 14), 0u);
    // Layer numbers run from 0 to 31, one per mask bit; a number outside that range collides with
    // nothing.
    EXPECT_FALSE(t.LayersCollide(-1, 3));
    EXPECT_FALSE(t.LayersCollide(3, 32));
}

TEST(LayerMatrixTest, BadPairsAreReportedWithFileAndPath) {
    LayerTable t;
    std::vector<std::string> errors;
    const auto j = nlohmann::json::parse(R"({"layers": {"Player": 14},
                                             "ignoreCollisions": [["Player", "Ghost"], ["Player"], 3]})");
    EXPECT_FALSE(t.Load(j, "layers.json", errors));
    // One bad pair does not end the check: each of the three entries adds its own message, with
    // its zero-based index in the path.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "layers.json: /ignoreCollisions/0: no layer named \"Ghost\"");
    EXPECT_EQ(errors[1], "layers.json: /ignoreCollisions/1: expected a pair of layer names");
    EXPECT_EQ(errors[2], "layers.json: /ignoreCollisions/2: expected a pair of layer names");
    EXPECT_TRUE(t.LayersCollide(14, 14));  // nothing half-applied
}

}  // namespace
}  // namespace gf
