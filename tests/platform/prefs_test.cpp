/*
 * Checks that stored integers outlive the object that wrote them, that a write is on disk when the
 * call returns unless a batch holds it back, and that a damaged or unwritable store does not stop
 * the caller. Each test works on a save.db in a directory of its own. To tell what is in the file
 * from what Prefs merely remembers, tests open a second Prefs or read the file through SQLite
 * directly. Failures are judged by the log's error count and last message.
 */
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
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() /
              ("gf-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a directory from an earlier run may still be here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Gives the owner full rights back first, since a directory without them cannot be
        // emptied.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(PrefsTest, ValuesSurviveReopeningAndMissingKeysReadAsZero) {
    {
        // This object is gone before the next one opens, so the values read below can only come
        // from the store.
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
    // GetInt gives 0 for a missing key and for a stored 0 alike; HasKey tells them apart.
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
    // The statement goes before the connection, because sqlite3_close refuses to close while one
    // is open.
    sqlite3_finalize(q);
    sqlite3_close(db);
}

TEST_F(PrefsTest, ADamagedStoreIsMovedAsideAndAFreshOneStarts) {
    {
        std::ofstream junk(dir / "save.db");
        junk << "this is not a database, just some bytes that a crash left behind........";
    }
    // The count runs on across tests in one process, so only the difference means anything.
    const size_t errors = log::ErrorCount();
    Prefs p;
    p.Open(dir.string());
    EXPECT_EQ(log::ErrorCount(), errors + 1);
    EXPECT_NE(log::RecentErrors().back().find("damaged"), std::string::npos);
    EXPECT_TRUE(p.persistent());
    EXPECT_EQ(p.GetInt("level"), 0);
    p.SetInt("level", 2);
    int aside = 0;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("save.db.damaged-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    // Shows that the fresh store is a real file and not just values kept in memory.
    Prefs again;
    again.Open(dir.string());
    EXPECT_EQ(again.GetInt("level"), 2);
}

// What a second connection, as the sqlite3 tool would be, finds in the file.
std::string InTheFile(const fs::path& dir, const char* key) {
    // Opens a new connection for each call, so it sees committed data only. A missing row reads as
    // "none", which keeps it distinct from a stored 0.
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "save.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &q, nullptr);
    // SQLITE_STATIC means the key is not copied; it stays valid until the statement is finalized
    // below.
    sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
    std::string value =
        sqlite3_step(q) == SQLITE_ROW ? std::to_string(sqlite3_column_int64(q, 0)) : "none";
    sqlite3_finalize(q);
    sqlite3_close(db);
    return value;
}

TEST_F(PrefsTest, ABatchReachesTheFileWholeWhenItsOutermostScopeEnds) {
    Prefs p;
    p.Open(dir.string());
    {
        Prefs::Batch outer(p);
        p.SetInt("loop", 1);
        {
            // The end of this inner scope must not write anything: both keys are still absent from
            // the file after it.
            Prefs::Batch inner(p);
            p.SetInt("level", 0);
        }
        EXPECT_EQ(p.GetInt("loop"), 1);  // the game sees its writes at once
        EXPECT_EQ(InTheFile(dir, "loop"), "none");
        EXPECT_EQ(InTheFile(dir, "level"), "none");
    }
    EXPECT_EQ(InTheFile(dir, "loop"), "1");
    EXPECT_EQ(InTheFile(dir, "level"), "0");
    p.SetInt("level", 1);  // outside a batch: a write of its own again
    EXPECT_EQ(InTheFile(dir, "level"), "1");
}

TEST_F(PrefsTest, ADamagedStoreIsReportedWithWhatTheCheckFound) {
    {
        sqlite3* db = nullptr;
        sqlite3_open((dir / "save.db").c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "INSERT INTO prefs VALUES('level',3),('Ingot',250),('loop',1);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // The key index (the third page) loses a letter: the file opens, the check fails.
    std::fstream file(dir / "save.db", std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    // The first two pages of 4096 bytes hold the schema and the table, which also contains the
    // word; starting at 8192 finds the copy in the index.
    const size_t at = bytes.find("level", 2 * 4096);
    ASSERT_NE(at, std::string::npos);
    file.seekp(static_cast<std::streamoff>(at));
    // One letter replaced by another keeps all lengths right, so only the match between row 1 and
    // its index entry is broken.
    file.put('x');
    // Closed before Prefs opens the store, so the changed byte has left the stream's buffer.
    file.close();
    Prefs p;
    p.Open(dir.string());
    ASSERT_FALSE(log::RecentErrors().empty());
    const std::string line = log::RecentErrors().back();
    EXPECT_NE(line.find("is damaged (integrity check: row 1 missing from index"), std::string::npos)
        << line;
}

TEST_F(PrefsTest, AStoreThatCannotBeWrittenSaysSoOnceAndPlayGoesOn) {
    // A "directory" that is a plain file: no one, root included, can make a store inside it.
    { std::ofstream(dir / "not-a-dir") << "x"; }
    const size_t errors = log::ErrorCount();
    Prefs p;
    p.Open((dir / "not-a-dir").string());
    // The writes cannot reach a file, yet they are readable from memory, and one open plus two
    // writes must add a single error.
    p.SetInt("level", 3);
    p.SetInt("loop", 1);
    EXPECT_EQ(p.GetInt("level"), 3);
    EXPECT_EQ(p.GetInt("loop"), 1);
    EXPECT_FALSE(p.persistent());
    EXPECT_EQ(log::ErrorCount(), errors + 1);
}

}  // namespace
}  // namespace gf
