// The preference store: integer values under string keys, kept in SQLite.
//
// File "save.db" in the data directory, table prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL),
// WAL journal, full sync: every write is committed before SetInt returns. A store that is not a
// database or fails its integrity check is moved aside to "save.db.damaged-<time>" and a fresh
// one is made. A store that cannot be written keeps its values in memory for the session and
// says so once in the log.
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

    /// Opens (or creates) `directory`/save.db. An empty directory keeps everything in memory.
    void Open(const std::string& directory);
    void Close();

    /// The value under `key`; a key never written reads as `fallback`.
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    /// True while writes reach the file.
    bool persistent() const { return db_ != nullptr && !writeFailed_; }
    const std::string& path() const { return path_; }

private:
    bool OpenFile();
    bool LoadAll();
    void MoveAside(const std::string& reason);
    void ReportWriteFailure(const char* what);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::map<std::string, int, std::less<>> values_;
    bool writeFailed_ = false;
};

}  // namespace gf
