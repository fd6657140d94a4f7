// --validate reads every folder the game reads, and what it passes the game loads without an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/content_validation.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "scene_fixture.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Validate(const std::string& contentDir) {
    EngineSettings settings = test::SceneFixture::Defaults();
    settings.contentDir = contentDir;
    Engine engine(settings);
    return ValidateContent(engine);
}

TEST(ContentValidationTest, ABrokenFileInAnyFolderIsReportedByName) {
    const std::string shipped = test::SceneFixture().engine().resources().contentDir();
    struct Case {
        const char* file;
        const char* text;  // null: a directory named like the file
        const char* error;
    };
    // 1e999 overflows a double, so the parser itself refuses it; 1e39 fits a double but not a
    // float, whose limit is about 3.4e38, so it is refused as out of range instead.
    const Case cases[] = {
        {"anim/enemies/broken.json", R"({"clips": {"Idle": {"length": 1e999}}})",
         "anim/enemies/broken.json: /clips/Idle/length: not valid JSON: number overflow parsing "
         "'1e999'"},
        {"anim/player/broken.json", R"({"parameters": 3})",
         "anim/player/broken.json: /parameters: expected an array, got integer"},
        {"data/EnemyData/Broken.json", nullptr,
         "data/EnemyData/Broken.json: /: not a file (a directory)"},
        {"templates/enemies/broken.json", R"({"name": "B", "scale": 1e39})",
         "templates/enemies/broken.json: /scale: number out of range"},
        {"data/EnemyData/Broken.json", R"({"type": "EnemyData", "damageRadius": -4})",
         "data/EnemyData/Broken.json: /damageRadius: -4.0 is out of range: from 0 to 1000"},
    };
    for (const Case& c : cases) {
        const fs::path tree =
            fs::temp_directory_path() / ("gf-validate-" + std::to_string(::getpid()));
        // Starting from a fresh copy leaves one fault at a time, and clears the directory named
        // Broken.json, which would keep the last case from writing its file there.
        fs::remove_all(tree);
        fs::copy(shipped, tree, fs::copy_options::recursive);
        const fs::path file = tree / c.file;
        // The unnamed stream closes at the end of its statement, so the text is written out before
        // validation reads it.
        if (c.text)
            std::ofstream(file) << c.text;
        else
            fs::create_directories(file);
        const std::vector<std::string> errors = Validate(tree.string());
        fs::remove_all(tree);
        // The whole list is compared, so the shipped content must add no error of its own and the
        // fault must be reported just once.
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.file;
    }
}

TEST(ContentValidationTest, WhatValidatesLoadsWithNoErrorLogged) {
    test::SceneFixture f;
    ASSERT_EQ(Validate(f.engine().resources().contentDir()), std::vector<std::string>{});
    // The count may already hold errors logged earlier in this process, so the test compares with
    // this start value rather than with zero.
    const size_t before = log::ErrorCount();
    for (const std::string& scene : f.engine().buildList()) {
        ASSERT_TRUE(f.engine().LoadSceneNow(scene)) << scene;
        f.Frames(2);
    }
    EXPECT_EQ(log::ErrorCount(), before);
}

}  // namespace
}  // namespace gf
