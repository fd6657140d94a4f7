#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace gf {
namespace {
namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("gf-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(PrefsTest, ValuesSurviveReopeningAndMissingKeysReadAsZero) {
    {
        Prefs p;
        p.Open(dir.string());
        EXPECT_EQ(p.GetInt("level"), 0);
        p.SetInt("level", 4);
        p.SetInt("Ingot", -3);
        p.SetInt("level", 5);
        EXPECT_TRUE(p.persistent());
    }
    Prefs p;
    p.Open(dir.string());
    EXPECT_EQ(p.GetInt("level"), 5);
    EXPECT_EQ(p.GetInt("Ingot"), -3);
    EXPECT_FALSE(p.HasKey("loop"));
}

TEST_F(PrefsTest, EveryWriteIsInTheFileBeforeTheCallReturns) {
    Prefs p;
    p.Open(dir.string());
    p.SetInt("FirstPlay", 1);
    // A second connection, as the sqlite3 tool would be, sees the write at once.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "save.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key='FirstPlay'", -1, &q, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 1);
    sqlite3_finalize(q);
    sqlite3_close(db);
}

TEST_F(PrefsTest, ADamagedStoreIsMovedAsideAndAFreshOneStarts) {
    {
        std::ofstream junk(dir / "save.db");
        junk << "this is not a database, just some bytes that a crash left behind........";
    }
    const size_t errors = log::ErrorCount();
    Prefs p;
    p.Open(dir.string());
    EXPECT_EQ(log::ErrorCount(), errors + 1);
    EXPECT_NE(log::RecentErrors().back().find("damaged"), std::string::npos);
    EXPECT_TRUE(p.persistent());
    EXPECT_EQ(p.GetInt("level"), 0);
    p.SetInt("level", 2);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("save.db.damaged-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    Prefs again;
    again.Open(dir.string());
    EXPECT_EQ(again.GetInt("level"), 2);
}

TEST_F(PrefsTest, AStoreThatCannotBeWrittenSaysSoOnceAndPlayGoesOn) {
    // A "directory" that is a plain file: no one, root included, can make a store inside it.
    { std::ofstream(dir / "not-a-dir") << "x"; }
    const size_t errors = log::ErrorCount();
    Prefs p;
    p.Open((dir / "not-a-dir").string());
    p.SetInt("level", 3);
    p.SetInt("loop", 1);
    EXPECT_EQ(p.GetInt("level"), 3);
    EXPECT_EQ(p.GetInt("loop"), 1);
    EXPECT_FALSE(p.persistent());
    EXPECT_EQ(log::ErrorCount(), errors + 1);
}

}  // namespace
}  // namespace gf
