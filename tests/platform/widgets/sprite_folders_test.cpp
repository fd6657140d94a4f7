// Where a sprite is found: the first folder of the lookup list that holds NAME.png, so the
// content's own sprites and the pictures the build draws share one lookup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/widgets/ui_painter.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

TEST(SpriteFolders, TheFirstFolderHoldingTheSpriteServesIt) {
    const fs::path root = fs::temp_directory_path() / ("gf-sprites-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* folder : {"content", "drawn"}) fs::create_directories(root / folder);
    const auto touch = [&](const char* folder, const char* file) {
        std::ofstream(root / folder / file) << "png";
    };
    touch("content", "ingot.png");
    touch("content", "shared.png");
    touch("drawn", "shared.png");
    touch("drawn", "upgrade-Wolf.png");
    fs::create_directories(root / "content" / "dir.png");  // a folder is not a sprite
    const std::vector<std::string> folders{(root / "content").string(), (root / "drawn").string()};
    struct Case {
        const char* name;
        std::string found;
    };
    const Case cases[] = {
        {"ingot", (root / "content" / "ingot.png").string()},
        {"upgrade-Wolf", (root / "drawn" / "upgrade-Wolf.png").string()},
        {"shared", (root / "content" / "shared.png").string()},
        {"missing", ""},
        {"dir", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FindSpriteFile(folders, c.name), c.found) << c.name;
    EXPECT_EQ(FindSpriteFile({}, "ingot"), "");
    fs::remove_all(root);
}

}  // namespace
}  // namespace gf
