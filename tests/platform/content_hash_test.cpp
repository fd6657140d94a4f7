// The content hash: the same content gives the same number however the folder lists it, and any
// change a replay would play differently on gives another.
#include "platform/content/content_hash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace gf {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder, in which Make builds content trees and Hash reads
// them.
class ContentHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test runs in parallel processes out of each other's
        // folders.
        root_ = fs::temp_directory_path() /
                ("gf-content-hash-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run with the same process id may have left.
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    /// A folder with `files` (path, bytes) written in the order given.
    std::string Make(const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& files) {
        const fs::path dir = root_ / name;
        for (const auto& [path, bytes] : files) {
            fs::create_directories((dir / path).parent_path());
            // The temporary stream closes at the end of the statement, so the bytes are on disk
            // before anything is hashed.
            std::ofstream(dir / path, std::ios::binary) << bytes;
        }
        // Needed when the file list is empty, as the loop then creates no folder.
        fs::create_directories(dir);
        return dir.string();
    }
    uint64_t Hash(const std::string& dir, const std::vector<std::string>& build = {"boot"}) {
        uint64_t h = 0;
        std::string error;
        EXPECT_TRUE(ContentHash(dir, build, h, error)) << error;
        return h;
    }

    fs::path root_;
};

TEST_F(ContentHashTest, TheListingOrderDoesNotCountAndEveryChangeDoes) {
    const std::vector<std::pair<std::string, std::string>> base = {
        {"scenes/a.json", "{\"nodes\": []}"}, {"scenes/b.json", "ab"}, {"layers.json", "[]"}};
    const uint64_t h = Hash(Make("base", base));
    // The two trees also have different folder names, so the root's own path must not enter the
    // hash.
    EXPECT_EQ(h, Hash(Make("reversed", {base[2], base[1], base[0]})));

    struct Case {
        const char* change;
        std::vector<std::pair<std::string, std::string>> files;
    };
    // Joined together, the bytes of "a" and "b" in two files equal the "ab" of one, so file
    // boundaries must count. The added file x is empty, so its name alone must change the hash.
    const Case cases[] = {
        {"one byte", {base[0], {"scenes/b.json", "ac"}, base[2]}},
        {"a byte moved to the next file",
         {base[0], {"scenes/b.json", "a"}, {"scenes/c.json", "b"}, base[2]}},
        {"a file renamed", {base[0], {"scenes/B.json", "ab"}, base[2]}},
        {"a file moved to another folder", {base[0], {"b.json", "ab"}, base[2]}},
        {"a file added", {base[0], base[1], base[2], {"x", ""}}},
        {"a file removed", {base[0], base[2]}},
    };
    // The change text doubles as the folder name, so it must be unique for each case.
    for (const Case& c : cases) EXPECT_NE(Hash(Make(c.change, c.files)), h) << c.change;
    // Make writes the same files again, leaving the build list as the only difference.
    EXPECT_NE(Hash(Make("base", base), {"boot", "level1"}), h) << "the build list counts too";
}

TEST_F(ContentHashTest, AFolderThatCannotBeListedIsAnErrorNamingIt) {
    uint64_t h = 0;
    std::string error;
    // Nothing creates this folder, so listing it has to fail.
    EXPECT_FALSE(ContentHash((root_ / "missing").string(), {}, h, error));
    EXPECT_NE(error.find((root_ / "missing").string()), std::string::npos) << error;
}

TEST(ContentHashText, SixteenHexDigits) {
    // Small values are padded with leading zeros to a fixed width.
    EXPECT_EQ(HashText(0x00ab), "00000000000000ab");
    EXPECT_EQ(HashText(~0ull), "ffffffffffffffff");
}

}  // namespace
}  // namespace gf
