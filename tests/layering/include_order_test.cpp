/*
 * Runs the include check twice over: once on the game's real src/ tree, which must give no
 * findings, and then on small trees written to the temp directory. The fixture makes a folder for
 * each name in LayerOrder(), Write adds files to it, and the joined findings are compared with
 * exact text. Wording, line numbers and the absence of extra findings are therefore all pinned
 * together.
 */
#include "include_order.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gf::layering {
namespace {
namespace fs = std::filesystem;

// The game's src/ lies beside its content folder.
const fs::path kSourceRoot = fs::path(GF_CONTENT_DIR).parent_path() / "src";

// Ends each finding with a newline, so an empty list gives "" and a single finding is compared
// together with its "\n".
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

TEST(Layering, EveryIncludeOfTheGameFollowsTheOrder) {
    // Stops here if the path leads nowhere, so that an empty result below cannot come from looking
    // in the wrong place.
    ASSERT_TRUE(fs::exists(kSourceRoot / "platform" / "engine" / "engine.h")) << kSourceRoot;
    const auto against = IncludesAgainstTheOrder(kSourceRoot);
    EXPECT_TRUE(against.empty()) << Joined(against);
}

/// A throw-away src/ tree of two-line files.
class SmallTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's tree; the removal below clears what a broken-off run may have left.
        root_ = fs::temp_directory_path() /
                ("gf_layering_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        for (const auto& layer : LayerOrder())
            for (auto folder : layer) fs::create_directories(root_ / folder);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file) << "#pragma once\n" << text << "\n";
    }

    fs::path root_;
};

TEST_F(SmallTree, IncludesDownwardAndWithinAFolderPass) {
    Write("framework/contract.h", "#include <vector>");
    Write("enemies/enemy.h", "#include \"framework/contract.h\"\n#include \"enemies/move.h\"");
    Write("enemies/move.h", "#include \"platform/engine/engine.h\"");
    Write("weapons/gun.cpp", "#include \"enemies/enemy.h\"\n#include \"imgui.h\"");
    // The hero's weapons share his layer.
    Write("player/hero.cpp", "#include \"weapons/gun.h\"");
    // Together with hero.cpp above, this makes weapons and player include each other, which only
    // folders of one layer may do.
    Write("weapons/gun.h", "#include \"player/hero.h\"");
    Write("player/hero.h", "");
    // vfx/fx.h is never written, and the second include has blanks around its #; neither may lead
    // to a finding.
    Write("app/main.cpp", "#include \"vfx/fx.h\"\n  #  include \"framework/contract.h\"");
    Write("platform/engine/engine.h", "#include \"platform/scene/node.h\"");
    EXPECT_EQ(Joined(IncludesAgainstTheOrder(root_)), "");
}

TEST_F(SmallTree, EachEdgeAgainstTheOrderIsNamedWithItsLine) {
    struct Case {
        std::string file, text, expected;
    };
    const std::vector<Case> cases{
        {"framework/round.cpp", "\n#include \"ui/panel.h\"",
         "src/framework/round.cpp:3: includes \"ui/panel.h\": ui is not below framework in the "
         "layer order\n"},
        // Siblings of one band keep the fixed sequence too.
        {"enemies/brain.cpp", "#include \"weapons/gun.h\"",
         "src/enemies/brain.cpp:2: includes \"weapons/gun.h\": weapons is not below enemies in "
         "the layer order\n"},
        {"platform/scene/node.cpp", "#include \"framework/save_data.h\"",
         "src/platform/scene/node.cpp:2: includes \"framework/save_data.h\": the engine never "
         "includes game code (framework)\n"},
        // A relative path or angle brackets reach the same folder and count the same.
        {"progression/xp.cpp", "#include \"../player/hero.h\"",
         "src/progression/xp.cpp:2: includes \"../player/hero.h\": player is not below "
         "progression in the layer order\n"},
        {"ui/panel.cpp", "#include <app/game_app.h>",
         "src/ui/panel.cpp:2: includes \"app/game_app.h\": app is not below ui in the layer "
         "order\n"},
    };
    // These two targets stay for the whole loop. The other headers named in the cases are never
    // created, and their includes are reported all the same.
    Write("player/hero.h", "");
    Write("app/game_app.h", "");
    for (const Case& c : cases) {
        Write(c.file, c.text);
        EXPECT_EQ(Joined(IncludesAgainstTheOrder(root_)), c.expected) << c.file;
        // Without the removal, the next case's output would also hold this case's finding.
        fs::remove(root_ / c.file);
    }
}

TEST_F(SmallTree, AFolderOutsideTheOrderIsRefused) {
    Write("minigames/cards.cpp", "#include \"framework/contract.h\"");
    // One line for the folder and none for the file in it, whose include points at a known folder.
    EXPECT_EQ(Joined(IncludesAgainstTheOrder(root_)),
              "src/minigames: has no place in the layer order\n");
}

}  // namespace
}  // namespace gf::layering
