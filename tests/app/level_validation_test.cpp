// The route checks of --validate on one small level: a corridor with a clearing, one fight area
// with its two gates, and the portal at the corridor's end. Each case breaks one thing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/level_validation.h"
#include "platform/engine/engine.h"
#include "scene_fixture.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Level 1's portal stands at (89.869, 5.15, 237.887) under its parent; the parent puts it at
// (0, 0, 36), the corridor's far end.
json GoodLevel() {
    // The floor spans x -3 to 3 and z 0 to 40, the clearing x -8 to 8 and z 15 to 25, both with
    // their tops at y 0. The area's circle of radius 4 round z 20 fits in the clearing, and the
    // gates stand in the narrow corridor at z 14 and 26.
    return json::parse(R"({"nodes": [
      {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 20], "scale": [6, 1, 40],
       "components": [{"type": "BoxCollider"}]},
      {"name": "Clearing", "layer": "Ground", "position": [0, -0.5, 20], "scale": [16, 1, 10],
       "components": [{"type": "BoxCollider"}]},
      {"name": "Hero", "position": [0, 0, 3], "components": [{"type": "PlayerBrain"}]},
      {"name": "Level", "components": [{"type": "Ai_Manager"}], "children": [
        {"name": "Area", "position": [0, 0, 20],
         "components": [{"type": "Ai_CircleArea", "radius": 4, "waves": [{"mini": 2}],
                         "gates": ["Level/Area/Entrance/Leaf", "Level/Area/Exit/Leaf"],
                         "areaCenterPoint": "Level/Area/Center",
                         "EnterAreaGateParent": "Level/Area/Entrance",
                         "ExitAreaGateParent": "Level/Area/Exit"}],
         "children": [
           {"name": "Center"},
           {"template": "level_flow/gate", "name": "Entrance", "position": [0, 0, -6]},
           {"template": "level_flow/gate", "name": "Exit", "position": [0, 0, 6]}]}]},
      {"template": "level_flow/portal", "position": [-89.869, -5.15, -201.887],
       "overrides": [{"node": "Portal", "position": [89.869, 5.15, 237.887]}]}
    ]})");
}

// Finds the area's component by position and returns a reference, so a case edits the level in
// place. Reordering GoodLevel's nodes breaks this and the cases that index nodes 2 and 4.
json& Area(json& level) {
    return level["nodes"][3]["children"][0]["components"][0];
}

class LevelValidation : public ::testing::Test {
protected:
    // The content tree is copied once for the suite, since the cases only add scene files to it.
    // The process id keeps test runs side by side from sharing a tree.
    static void SetUpTestSuite() {
        tree_ = fs::temp_directory_path() / ("gf-levels-" + std::to_string(::getpid()));
        fs::remove_all(tree_);
        fs::copy(test::SceneFixture().engine().resources().contentDir(), tree_,
                 fs::copy_options::recursive);
        fs::create_directories(tree_ / "scenes" / "fixtures");
    }
    static void TearDownTestSuite() { fs::remove_all(tree_); }

    // Writes the level as a scene into the copied tree, boots an engine there and returns what the
    // route checks report. The level is checked as number 1, which decides the portal position
    // expected.
    static std::vector<std::string> Check(const std::string& name, const json& level) {
        std::ofstream(tree_ / "scenes" / "fixtures" / (name + ".json")) << level.dump(1);
        EngineSettings settings = test::SceneFixture::Defaults();
        settings.contentDir = tree_.string();
        Engine engine(settings);
        // ASSERT_TRUE would not compile here: it returns void on failure, and this function
        // returns a value.
        EXPECT_TRUE(engine.Boot());
        std::vector<std::string> errors;
        ValidateLevel(engine, "fixtures/" + name, 1, errors);
        return errors;
    }

    static inline fs::path tree_;
};

TEST_F(LevelValidation, AGoodLevelAndAPlainSceneHaveNoFault) {
    EXPECT_EQ(Check("good", GoodLevel()), std::vector<std::string>{});
    json plain = GoodLevel();
    // The higher index goes first: erasing 3 would move the portal down to 3 and leave nothing at
    // 4.
    plain["nodes"].erase(4);
    plain["nodes"].erase(3);  // no bookkeeping: not a level yet, so no route to check
    EXPECT_EQ(Check("plain", plain), std::vector<std::string>{});
}

TEST_F(LevelValidation, EachFaultIsNamedWithTheLevelAndTheNode) {
    struct Case {
        const char* name;
        void (*breakIt)(json&);
        const char* error;  // after "scenes/fixtures/NAME.json: "
    };
    // The numbers play against GoodLevel's sizes: a radius of 9 passes the clearing's half-width
    // of 8, so the circle's point at x 9 has no floor.
    const Case cases[] = {
        {"circle_off_mesh", [](json& l) { Area(l)["radius"] = 9; },
         "Level/Area: a spawn point of the area's circle of radius 9.00 (9.00, 0.00, 20.00) is "
         "not on the walkable mesh"},
        {"way_round",
         [](json& l) {
             // The slab covers x 2.5 to 7.5 and z 11 to 17, so it joins the corridor before the
             // entrance gate at z 14 to the clearing behind it.
             l["nodes"].push_back(json::parse(
                 R"({"name": "Bypass", "layer": "Ground", "position": [5, -0.5, 14],
                     "scale": [5, 1, 6], "components": [{"type": "BoxCollider"}]})"));
         },
         "Level/Area: with its gates closed, a walkable path still leads from its centre to the "
         "hero's start"},
        {"no_exit",
         [](json& l) {
             // The leaf leaves the list along with its parent, so no exit remains at all; the next
             // case drops only the list entry.
             Area(l)["ExitAreaGateParent"] = nullptr;
             Area(l)["gates"].erase(1);
         },
         "Level/Area: the area has no exit gate (ExitAreaGateParent)"},
        {"exit_unlisted", [](json& l) { Area(l)["gates"].erase(1); },
         "Level/Area: the gate Level/Area/Exit/Leaf is not listed in the area's gates, so it "
         "never closes"},
        {"negative_wave",
         [](json& l) {
             Area(l)["waves"].push_back({{"tank", -1}});
         },
         "Level/Area: waves/1/tank: -1 enemies is negative"},
        {"misplaced_portal",
         [](json& l) {
             // Two units along x puts the portal at x 2, still within the corridor, so its
             // position is at fault and not its reach.
             l["nodes"][4]["overrides"][0]["position"] = {91.869, 5.15, 237.887};
         },
         "Portal Base/Portal: the portal's local position (91.87, 5.15, 237.89) is not level 1's "
         "portal position (89.87, 5.15, 237.89)"},
        {"start_off_mesh",
         [](json& l) {
             l["nodes"][2]["position"] = {10, 0, 3};
         },
         "Hero: the hero's start (10.00, 0.00, 3.00) is not on the walkable mesh"},
        {"portal_cut_off",
         [](json& l) {
             // The block is 8 wide across a corridor of 6 and stands at z 31, between the exit
             // gate at 26 and the portal at 36.
             l["nodes"].push_back(json::parse(
                 R"({"name": "Rockfall", "layer": "Env/Blocker", "position": [0, 1, 31],
                     "scale": [8, 2, 1], "components": [{"type": "BoxCollider"}]})"));
         },
         "Portal Base/Portal: the portal (0.00, 0.00, 36.00) cannot be reached from the hero's "
         "start"},
    };
    for (const Case& c : cases) {
        json level = GoodLevel();
        c.breakIt(level);
        const std::vector<std::string> errors = Check(c.name, level);
        const std::string file = std::string("scenes/fixtures/") + c.name + ".json: ";
        // Other errors may accompany the named one, since one break can upset several checks, but
        // each must start with the scene's file name.
        EXPECT_NE(std::find(errors.begin(), errors.end(), file + c.error), errors.end())
            << c.name << ": " << ::testing::PrintToString(errors);
        for (const std::string& e : errors) EXPECT_EQ(e.rfind(file, 0), 0u) << e;
    }
}

}  // namespace
}  // namespace gf
