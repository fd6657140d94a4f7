// Kills the game's saving at random moments and checks the store after each kill.
//
// A child process (this program with --child) boots the game in a fresh data directory (the
// first launch) and then plays a fixed list of saves: level wins with loop wraps, purchases,
// settings, equipping. It prints one line after each save returns. The parent first records the
// store after every save in an unkilled run, then starts children and SIGKILLs each at a random
// moment. After a kill the store must pass its integrity check and hold exactly what it held
// after the last reported save or after the one in flight: anything else is a lost value or a
// half-written group. GF_KILLS sets the number of kills (a few hundred by default; `make soak`
// runs thousands), GF_KILL_SEED the random seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/save_data.h"
#include "game_fixture.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace gf {
namespace {
namespace fs = std::filesystem;

constexpr int kSaves = 60;

// The store as the sqlite3 tool would show it, or "damaged: ..." when it fails its check.
std::string Snapshot(const fs::path& dir) {
    const fs::path file = dir / "save.db";
    if (!fs::exists(file)) return "";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "damaged: cannot open";
    }
    sqlite3_busy_timeout(db, 5000);
    std::string out;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) != SQLITE_OK ||
        sqlite3_step(q) != SQLITE_ROW ||
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) != "ok")
        out = std::string("damaged: ") + sqlite3_errmsg(db);
    sqlite3_finalize(q);
    q = nullptr;
    if (out.empty() && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &q,
                                          nullptr) == SQLITE_OK) {
        while (sqlite3_step(q) == SQLITE_ROW)
            out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) + "=" +
                   std::to_string(sqlite3_column_int64(q, 1)) + " ";
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return out;
}

void Report(const std::string& line) {
    const std::string text = line + "\n";
    // Unbuffered: the line is out the moment the save has returned.
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::_Exit(3);
}

// The saves a player makes, in a fixed order; `record` prints the store after each.
int RunChild(const fs::path& dir, bool record) {
    log::SetQuiet(true);
    test::GameFixture game(dir.string());
    Report("ready");  // the game has opened its store; the first launch comes next
    game.engine().LoadSceneNow("boot");  // the first launch writes its defaults here
    SaveData* save = SaveData::Existing();
    if (!save) return 4;
    Report(record ? Snapshot(dir) : "0");
    int bought = 0;
    for (int i = 1; i < kSaves; ++i) {
        switch (i % 5) {
            case 0:
            case 2:
                save->SaveLevelFinished();
                break;  // the list wraps every few wins
            case 1:
                ++bought;
                save->SavePurchase(bought, 10000 - 7 * bought);
                break;
            case 3:
                save->SaveSettingState(static_cast<SaveData::Setting>(i % 3), (i / 3) % 2);
                break;
            case 4:
                save->SaveCurrentEquipped(bought);
                break;
        }
        Report(record ? Snapshot(dir) : std::to_string(i));
    }
    return 0;
}

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Start(const fs::path& dir, bool record) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execl("/proc/self/exe", "save_kill_test", "--child", dir.c_str(),
                record ? "record" : "run", static_cast<char*>(nullptr));
        std::_Exit(5);
    }
    ::close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

// Waits for the child's "ready" line; false if it ended first.
bool Ready(int fd) {
    std::string line;
    for (char c; ::read(fd, &c, 1) == 1;) {
        if (c == '\n') return line == "ready";
        line += c;
    }
    return false;
}

std::vector<std::string> Lines(int fd) {
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) all.append(buffer, n);
    ::close(fd);
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(all.substr(start, end - start));
    return lines;
}

long Micros(std::chrono::steady_clock::duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

TEST(SaveKill, AKillNeverLosesACommittedSaveNorSplitsAGroup) {
    // Memory-backed when it can be: a killed process leaves the same file on any file system,
    // and without the disk's flushes thousands of kills take seconds. GF_KILL_DIR picks another.
    const char* where = std::getenv("GF_KILL_DIR");
    const fs::path base = where                          ? fs::path(where)
                          : fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                         : fs::temp_directory_path();
    const fs::path root = base / ("gf-kill-" + std::to_string(::getpid()));
    fs::remove_all(root);

    // The store after each save, from a run that is not killed.
    Child recorder = Start(root / "record", true);
    ASSERT_TRUE(Ready(recorder.out));
    std::vector<std::string> after = Lines(recorder.out);
    int status = 0;
    ::waitpid(recorder.pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(after.size(), static_cast<size_t>(kSaves));
    after.insert(after.begin(), "");  // before the first launch: nothing
    // The defaults of the first launch and a wrapped loop are in the record.
    EXPECT_NE(after[1].find("FirstPlay=1"), std::string::npos) << after[1];
    EXPECT_NE(after[1].find("ShopPurchased0=1"), std::string::npos) << after[1];
    EXPECT_EQ(after.back().find("loop=0"), std::string::npos) << after.back();
    EXPECT_NE(after.back().find("loop="), std::string::npos) << after.back();

    // Half the kills fall in the first launch, half in the saves after it.
    Child timed = Start(root / "timed", false);
    ASSERT_TRUE(Ready(timed.out));
    const auto begin = std::chrono::steady_clock::now();
    std::string text;
    long firstLaunch = -1;
    char buffer[4096];
    for (ssize_t n; (n = ::read(timed.out, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, n);
        if (firstLaunch < 0 && text.find('\n') != std::string::npos)
            firstLaunch = Micros(std::chrono::steady_clock::now() - begin);
    }
    ::close(timed.out);
    ::waitpid(timed.pid, &status, 0);
    long whole = Micros(std::chrono::steady_clock::now() - begin);
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), kSaves);

    const int kills = EnvInt("GF_KILLS", 300);
    std::mt19937 random(static_cast<unsigned>(EnvInt("GF_KILL_SEED", 15)));
    std::uniform_int_distribution<long> early(0, firstLaunch + firstLaunch / 5);
    int made = 0, failures = 0, emptyStore = 0, firstLaunchDone = 0, finished = 0, inFlightKept = 0;
    for (int k = 0; k < kills && failures < 5; ++k, ++made) {
        const fs::path dir = root / std::to_string(k);
        Child child = Start(dir, false);
        ASSERT_TRUE(Ready(child.out));
        std::this_thread::sleep_for(std::chrono::microseconds(
            k % 2 == 0 ? early(random)
                       : std::uniform_int_distribution<long>(firstLaunch, whole)(random)));
        ::kill(child.pid, SIGKILL);
        const std::vector<std::string> reported = Lines(child.out);
        ::waitpid(child.pid, &status, 0);
        if (WIFEXITED(status)) {
            // This machine runs faster than the timed run did: aim the late kills earlier.
            ++finished;
            whole = std::max(firstLaunch + 1, whole * 9 / 10);
        }
        const size_t done = reported.size();  // saves 0 .. done-1 have returned
        const std::string found = Snapshot(dir);
        const bool inFlight = done + 1 < after.size() && found == after[done + 1];
        const bool matches = found == after[done] || inFlight;
        if (found.empty()) ++emptyStore;
        if (found == after[1]) ++firstLaunchDone;
        if (inFlight) ++inFlightKept;
        if (!matches) {
            ++failures;
            ADD_FAILURE() << "kill " << k << " after " << done << " saves: the store holds\n  "
                          << found << "\nexpected\n  " << after[done]
                          << (done + 1 < after.size() ? "\nor\n  " + after[done + 1] : "");
        }
        fs::remove_all(dir);
    }
    std::printf(
        "%d kills: %d before the first launch was saved, %d right after it, %d after the "
        "last save; %d with the save in flight already kept; %d failures\n",
        made, emptyStore, firstLaunchDone, finished, inFlightKept, failures);
    RecordProperty("kills", made);
    RecordProperty("failures", failures);
    fs::remove_all(root);
}

}  // namespace
}  // namespace gf

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child")
        return gf::RunChild(argv[2], std::string(argv[3]) == "record");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
