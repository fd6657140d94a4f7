// Every kind of bad save store a player can end up with: the game starts, says at most one line
// about it, and keeps whatever progress can be kept.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include "framework/save_data.h"
#include "game_fixture.h"
#include "platform/log/log.h"

namespace gf {
namespace {
namespace fs = std::filesystem;

// Owner given to the read-only directories when running as root. Without CAP_FOWNER a process
// cannot change the mode of a directory that belongs to another user, so the launched game cannot
// make it writable again.
constexpr uid_t kNobody = 65534;

// Runs the statements on a connection of its own. The message is copied before sqlite3_free
// releases it, and the connection is closed before the result is asserted, so failing SQL leaves
// no handle open. A failed ASSERT returns from this helper only; the caller goes on.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The progress of a player some levels in, as the game writes it (WAL journal, full rows).
void HealthyStore(const fs::path& file, const std::string& extraSql = "") {
    // The journal mode has to be set before BEGIN, since SQLite cannot switch to or from WAL
    // inside a transaction. For the same reason extraSql runs after COMMIT. The filler keys run
    // from 1000 to 1299, clear of ShopPurchased0 and ShopPurchased2, which would otherwise clash
    // on the primary key.
    std::string sql =
        "PRAGMA journal_mode=WAL; BEGIN;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "INSERT INTO prefs VALUES('FirstPlay',1),('level',3),('Ingot',250),('SoundState',0),"
        "('ShopPurchased0',1),('ShopPurchased2',1),('CurrentEquipped',2);";
    // Enough rows to fill several pages, so a cut file loses some of them.
    for (int i = 0; i < 300; ++i)
        sql += "INSERT INTO prefs VALUES('ShopPurchased" + std::to_string(1000 + i) + "',0);";
    Sql(file, sql + "COMMIT;" + extraSql);
}

// Reads the file unchanged, in binary mode. A file that cannot be opened gives an empty string,
// not an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Returns the lines about the save store logged since the error count was `since`. The new lines
// are the tail of the list: with 20 lines held, a count of 23 and since at 21, the loop starts at
// index 18. The min keeps the unsigned subtraction from wrapping when more errors were counted
// than the list holds.
std::vector<std::string> StoreLines(size_t since) {
    const auto& all = log::RecentErrors();
    std::vector<std::string> lines;
    for (size_t i = all.size() - std::min(all.size(), log::ErrorCount() - since); i < all.size();
         ++i)
        if (all[i].find("save store") != std::string::npos) lines.push_back(all[i]);
    return lines;
}

// Root ignores file modes: for the read-only kinds the launch gives up the power to write past
// them (CAP_DAC_OVERRIDE, CAP_FOWNER) and keeps the power to read and search, so the modes the
// case set bind it as they would bind a player, while the checkout stays readable wherever it is.
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(bool wanted) : active_(wanted && ::geteuid() == 0) {
        if (!active_) return;
        EXPECT_EQ(::syscall(SYS_capget, &header_, saved_), 0);
        // Only the effective set is reduced. The permitted set keeps both capabilities, which is
        // what allows the destructor to raise them again. Version 3 of the call takes two structs
        // of 32 bits each, and both of these capabilities lie in the first.
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER));
        EXPECT_EQ(::syscall(SYS_capset, &header_, reduced), 0);
    }
    ~AsOrdinaryUser() {
        if (active_) {
            EXPECT_EQ(::syscall(SYS_capset, &header_, saved_), 0);
        }
    }

private:
    bool active_;
    // A pid of 0 means the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

// A data directory with no room left: a small tmpfs when this user may mount one, otherwise a
// limit on the size of files this process writes, which fails the same writes.
class FullDisk {
public:
    // Mounts over dir, which hides whatever the directory already holds, so the object has to
    // exist before the store is made. Setting GF_FORCE_RLIMIT to any value, even an empty one,
    // picks the size limit instead.
    explicit FullDisk(const fs::path& dir) : dir_(dir) {
        mounted_ = !std::getenv("GF_FORCE_RLIMIT") &&
                   ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k,mode=0777") == 0;
        ::testing::Test::RecordProperty("full_disk", mounted_ ? "tmpfs" : "RLIMIT_FSIZE");
    }
    // Takes what room is left.
    void Fill() {
        if (mounted_) {
            std::ofstream filler(dir_ / "filler", std::ios::binary);
            const std::string block(512, 'x');
            // The flush pushes each block out to the file system; without it the stream's buffer
            // would hide the moment the space runs out. The filler file stays, so the disk remains
            // full.
            while (filler.write(block.data(), block.size()) && filler.flush()) {
            }
            return;
        }
        // Going over the limit raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write fails with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit drops, to one byte. The hard limit stays as it was, so Free can
        // raise the soft one back without privileges.
        limit.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        limited_ = true;
    }
    // Lifts the size limit, which binds the whole process and not just the store. It may be called
    // twice, as the destructor calls it again. A mounted tmpfs is left full until it is unmounted.
    void Free() {
        if (limited_) ::setrlimit(RLIMIT_FSIZE, &saved_);
        limited_ = false;
    }
    ~FullDisk() {
        Free();
        if (mounted_) ::umount(dir_.c_str());
    }

private:
    fs::path dir_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
};

// What must have become of the store after the first launch. Untouched: same bytes, nothing moved
// aside. MovedAside: exactly one renamed copy that still holds the original bytes. Used: nothing
// moved aside, while the content may change.
enum class File { Untouched, MovedAside, Used };

// One row of the table: how to build the store in an empty directory, the conditions to launch
// under, and what has to come out.
struct Kind {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    bool asOrdinaryUser;
    bool fullDisk;
    const char* says;         // part of the one line about the store; empty: says nothing
    // A healthy store gives 4, 250, 0, because the stored level 3 reads as level 4. A store with
    // nothing usable gives the defaults 1, 0, 1.
    int level, ingot, sound;  // what the launched game reads
    File file;
    bool saves;  // progress made now is there at the next launch
};

const fs::path kStore = "save.db";

// Gives the test a root directory named after the process id, so that runs side by side do not
// share stores, and removes it at the end.
class DamagedSave : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("gf-damaged-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::permissions(root, fs::perms::all);
    }
    void TearDown() override {
        // Some kinds leave directories without write permission, and their entries could not be
        // deleted. Each directory is visited before the iterator descends into it, so the owner's
        // rights are back in time. Symlinks are skipped because changing permissions would follow
        // them to their target.
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_directory() && !e.is_symlink())
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(DamagedSave, TheGameStartsSaysOnceAndKeepsWhatCanBeKept) {
    // As root, the ordinary user must own what it may write; anyone else owns it already.
    const auto makeOwnedBy = [](const fs::path& dir, uid_t uid) {
        // Only root can give files away. For anyone else the files already belong to the user
        // running the test.
        if (::geteuid() != 0) return;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            ASSERT_EQ(::lchown(e.path().c_str(), uid, uid), 0);
        ASSERT_EQ(::chown(dir.c_str(), uid, uid), 0);
    };
    const Kind kinds[] = {
        {"zero bytes", [](const fs::path& d) { std::ofstream(d / kStore); }, false, false, "", 1, 0,
         1, File::Used, true},
        {"truncated",
         [](const fs::path& d) {
             // Leaving WAL mode folds the journal into the main file, so the cut below hits the
             // only copy of the data.
             HealthyStore(d / kStore, "PRAGMA journal_mode=DELETE;");
             // The first half keeps the SQLite header, so the file is still recognised as a
             // database but lacks pages. That is why the message differs from the one for random
             // bytes.
             fs::resize_file(d / kStore, fs::file_size(d / kStore) / 2);
         },
         false, false, "is damaged (database disk image is malformed); moved it to", 1, 0, 1,
         File::MovedAside, true},
        {"random bytes",
         [](const fs::path& d) {
             // The fixed seed gives the same bytes on each run.
             std::mt19937 random(15);
             std::ofstream out(d / kStore, std::ios::binary);
             for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(random()));
         },
         false, false, "is damaged (file is not a database); moved it to", 1, 0, 1,
         File::MovedAside, true},
        {"wrong schema",
         [](const fs::path& d) {
             // A sound database whose table has other columns. Its level 3 is not taken over: the
             // game is expected to start at level 1.
             Sql(d / kStore,
                 "CREATE TABLE prefs(name TEXT, amount INTEGER);"
                 "INSERT INTO prefs VALUES('level',3);");
         },
         false, false, "is damaged (table prefs has the columns (name, amount), not (key, value))",
         1, 0, 1, File::MovedAside, true},
        {"missing table", [](const fs::path& d) { Sql(d / kStore, "CREATE TABLE notes(x);"); },
         false, false, "", 1, 0, 1, File::Used, true},
        {"wrong value types",
         [](const fs::path& d) {
             // SQLite keeps text and fractions even in an INTEGER column, so both updates succeed.
             // The loss is per value: level and ingots fall back to 1 and 0, while the sound
             // setting still reads as the saved 0.
             HealthyStore(d / kStore,
                          "UPDATE prefs SET value='lots' WHERE key='Ingot';"
                          "UPDATE prefs SET value=2.5 WHERE key='level';");
         },
         false, false,
         "2 value(s) cannot be used and read as not saved (\"level\" holds a real number)", 1, 0, 0,
         File::Used, true},
        {"huge values",
         [](const fs::path& d) {
             // The largest 64-bit integer is valid for SQLite but does not fit the game's 32 bits.
             // Only the ingots are dropped; the level still reads as 4.
             HealthyStore(d / kStore,
                          "UPDATE prefs SET value=9223372036854775807 WHERE key='Ingot';");
         },
         false, false, "\"Ingot\" holds 9223372036854775807, beyond 32 bits", 4, 0, 0, File::Used,
         true},
        {"read-only file",
         [](const fs::path& d) {
             HealthyStore(d / kStore);
             fs::permissions(d / kStore, fs::perms::owner_read | fs::perms::group_read |
                                             fs::perms::others_read);
         },
         true, false,
         "cannot be written (the file is read-only); progress is kept for this session", 4, 250, 0,
         File::Untouched, false},
        {"read-only directory",
         [&](const fs::path& d) {
             // The store is in WAL mode, for which SQLite normally creates helper files beside it.
             // That is impossible here, yet the saved progress must still be read.
             HealthyStore(d / kStore);
             makeOwnedBy(d, kNobody);
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
         },
         true, false, "cannot be written (", 4, 250, 0, File::Untouched, false},
        {"random bytes in a read-only directory",
         [&](const fs::path& d) {
             // Renaming needs write permission on the directory, so this damaged file has to stay
             // where it is and the session runs on defaults.
             std::ofstream(d / kStore, std::ios::binary) << std::string(5000, '\x7f');
             makeOwnedBy(d, kNobody);
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
         },
         true, false, "is damaged (file is not a database) and cannot be moved aside (", 1, 0, 1,
         File::Untouched, false},
        {"a directory in its place",
         [](const fs::path& d) {
             // The file inside shows later that the directory was neither emptied nor replaced.
             fs::create_directories(d / kStore);
             std::ofstream(d / kStore / "keep") << "mine";
         },
         false, false, "cannot be opened (it is not a regular file)", 1, 0, 1, File::Untouched,
         false},
        {"a symlink to /dev/null",
         [](const fs::path& d) { fs::create_symlink("/dev/null", d / kStore); }, false, false,
         "cannot be opened (it is not a regular file)", 1, 0, 1, File::Untouched, false},
        {"a full disk", [](const fs::path& d) { HealthyStore(d / kStore); }, false, true,
         "cannot be written (", 4, 250, 0, File::Untouched, false},
    };
    // One kind: ASSERTs end only its own check.
    const auto check = [&](const Kind& kind, const fs::path& dir) {
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);
        std::optional<FullDisk> disk;
        // Has to come before make, or the mount would cover the store just written.
        if (kind.fullDisk) disk.emplace(dir);
        kind.make(dir);
        // Stays empty for the directory and for the link to /dev/null, since neither leads to a
        // regular file. Those two are checked separately further down.
        const std::string before = fs::is_regular_file(dir / kStore) ? Bytes(dir / kStore) : "";

        const size_t errors = log::ErrorCount();
        {
            // Declared before the game so that it is destroyed after it: the game's shutdown also
            // runs with the reduced powers.
            AsOrdinaryUser user(kind.asOrdinaryUser);
            test::GameFixture game(dir.string());
            game.Launch();
            SaveData* save = SaveData::Existing();
            ASSERT_NE(save, nullptr);
            EXPECT_EQ(game.engine().activeSceneIndex(), kind.level);
            EXPECT_EQ(save->GetLevel(), kind.level);
            EXPECT_EQ(save->GetIngots(), kind.ingot);
            EXPECT_EQ(save->GetSettingState(SaveData::Setting::Sound), kind.sound);
            // Holds for every kind, including those that start from nothing: item 0 counts as
            // purchased without a saved row.
            EXPECT_TRUE(save->IsShopItemPurchased(0));
            if (disk) disk->Fill();  // the disk fills up while the game runs
            // Progress made while playing: a won level and a purchase.
            save->SaveLevelFinished();
            // The second argument is the balance left after the purchase, not the price: both 250
            // and 0 ingots become 40.
            save->SavePurchase(5, 40);
            // The new progress must be visible in this session even when it cannot reach the disk.
            EXPECT_EQ(save->GetLevel(), kind.level + 1);
            EXPECT_EQ(save->GetIngots(), 40);
            // Asked after the writes, because the full disk only fills up once the game is
            // running.
            EXPECT_EQ(game.engine().prefs().persistent(), kind.saves);
        }
        // Read after the game has ended, so a line logged during shutdown counts towards the limit
        // of one as well.
        const std::vector<std::string> said = StoreLines(errors);
        if (*kind.says) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find(kind.says), std::string::npos) << said[0];
        } else {
            EXPECT_EQ(said, std::vector<std::string>{});
        }
        // The size limit must be gone before the next launch, which is expected to read the old
        // progress.
        if (disk) disk->Free();

        // What is on disk now.
        std::vector<fs::path> aside;
        // Searching backwards from position 0 makes this a prefix test, so whatever follows the
        // dash does not matter.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("save.db.damaged-", 0) == 0)
                aside.push_back(e.path());
        switch (kind.file) {
            case File::MovedAside:
                ASSERT_EQ(aside.size(), 1u);
                EXPECT_TRUE(Bytes(aside[0]) == before) << "the damaged file was changed";
                // The log line must give the full path of the moved file, so that it can be found
                // again.
                for (const std::string& line : said)
                    EXPECT_NE(line.find(aside[0].string()), std::string::npos);
                break;
            case File::Untouched:
                EXPECT_EQ(aside.size(), 0u);
                if (!before.empty()) {
                    EXPECT_TRUE(Bytes(dir / kStore) == before) << "the file was changed";
                }
                break;
            case File::Used:
                EXPECT_EQ(aside.size(), 0u);
                break;
        }
        if (fs::is_symlink(dir / kStore)) {
            EXPECT_EQ(fs::read_symlink(dir / kStore), "/dev/null");
        }
        if (fs::is_directory(dir / kStore)) {
            EXPECT_EQ(Bytes(dir / kStore / "keep"), "mine");
        }

        // The next launch: what was saved.
        {
            // The second launch runs under the same restrictions as the first.
            AsOrdinaryUser user(kind.asOrdinaryUser);
            test::GameFixture game(dir.string());
            game.Launch();
            SaveData* save = SaveData::Existing();
            ASSERT_NE(save, nullptr);
            // With huge values, for example, the level goes from 4 to 5 and the ingots to 40. With
            // the read-only file both return to the stored 4 and 250, and item 5 is not owned.
            EXPECT_EQ(save->GetLevel(), kind.saves ? kind.level + 1 : kind.level);
            EXPECT_EQ(save->GetIngots(), kind.saves ? 40 : kind.ingot);
            EXPECT_EQ(save->IsShopItemPurchased(5), kind.saves);
        }
    };
    int n = 0;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Each kind gets its own numbered directory, so no store or moved file leaks into the next
        // check.
        check(kind, root / std::to_string(n++));
    }
}

}  // namespace
}  // namespace gf
