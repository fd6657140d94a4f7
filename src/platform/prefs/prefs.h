// The preference store: integer values under string keys, kept in SQLite.
//
// File "save.db" in the data directory, table prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL),
// WAL journal, full sync: every write is committed before SetInt returns, and the writes made while
// a Batch lives are committed together when it ends, so a kill leaves all of them or none.
//
// A store that is not a database, fails its integrity check or holds a table it cannot use is
// moved aside to "save.db.damaged-<time>" and a fresh one is made. A store that cannot be
// written (a read-only file or folder, a full disk) keeps what it could read, plays on from memory
// for the session and says so once in the log; so does a store that cannot be had at all.
// Values are 32-bit: a stored value of another type or outside that range reads as not saved.
#pragma once

#include <map>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace gf {

class Prefs {
public:
    Prefs() = default;
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// Writes that belong together (the first launch's defaults, a loop and its level): they
    /// reach the file in one transaction when the outermost batch ends. Batches nest.
    class Batch {
    public:
        explicit Batch(Prefs& prefs) : prefs_(prefs) { prefs_.BeginBatch(); }
        ~Batch() { prefs_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Prefs& prefs_;
    };

    /// Opens (or creates) `directory`/save.db. An empty directory keeps everything in memory.
    void Open(const std::string& directory);
    void Close();

    /// The value under `key`; a key never written reads as `fallback`.
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    /// Every value, in key order (a replay starts from them).
    const std::map<std::string, int, std::less<>>& values() const { return values_; }
    void DeleteKey(std::string_view key);

    /// True while writes reach the file.
    bool persistent() const { return db_ != nullptr && !writeFailed_; }
    const std::string& path() const { return path_; }

private:
    enum class Opened { Usable, Damaged, Unavailable };

    Opened OpenFile(std::string& reason);
    Opened Connect(int mode, std::string& reason);
    bool Writable(std::string& reason);
    bool UsableTable(std::string& reason);
    bool PrepareStatements(bool writable, std::string& reason);
    void LoadAll();
    bool MoveAside(const std::string& reason);
    void ReportWriteFailure(const std::string& what);
    bool Exec(const char* sql);
    void BeginBatch();
    void EndBatch();
    void Write(sqlite3_stmt* statement);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::map<std::string, int, std::less<>> values_;
    bool writeFailed_ = false;
    int batchDepth_ = 0;
};

}  // namespace gf
