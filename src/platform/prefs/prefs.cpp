#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "platform/log/log.h"

namespace gf {
namespace fs = std::filesystem;

Prefs::~Prefs() {
    Close();
}

void Prefs::Close() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (remove_) sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void Prefs::Open(const std::string& directory) {
    Close();
    values_.clear();
    writeFailed_ = false;
    if (directory.empty()) return;
    path_ = (fs::path(directory) / "save.db").string();
    if (OpenFile() && LoadAll()) return;
    // Either the file is damaged (moved aside by now and retried) or it cannot be had at all.
    if (!db_) {
        log::Error("save store {} cannot be opened; progress is kept for this session only", path_);
        writeFailed_ = true;
    }
}

bool Prefs::OpenFile() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        Close();
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) {
            Close();
            rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
            if (rc != SQLITE_OK) {
                Close();
                return false;
            }
        }
        sqlite3_busy_timeout(db_, 2000);
        // The integrity check also fails on a file that is not a database at all.
        bool healthy = false;
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            healthy = text && std::string_view(text) == "ok";
        }
        std::string reason = healthy ? "" : sqlite3_errmsg(db_);
        sqlite3_finalize(check);
        if (healthy) {
            char* err = nullptr;
            sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            if (sqlite3_exec(db_,
                             "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER "
                             "NOT NULL)",
                             nullptr, nullptr, &err) != SQLITE_OK) {
                const std::string message = err ? err : "unknown error";
                sqlite3_free(err);
                if (sqlite3_db_readonly(db_, "main") == 1 ||
                    message.find("readonly") != std::string::npos) {
                    // A read-only store with no table yet: play on from memory.
                    ReportWriteFailure(message.c_str());
                    return true;
                }
                reason = message;
                healthy = false;
            }
        }
        if (healthy) {
            sqlite3_prepare_v2(db_,
                               "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &upsert_, nullptr);
            sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr);
            if (sqlite3_db_readonly(db_, "main") == 1) ReportWriteFailure("the file is read-only");
            return true;
        }
        Close();
        if (attempt == 0) MoveAside(reason.empty() ? "integrity check failed" : reason);
    }
    return false;
}

bool Prefs::LoadAll() {
    if (!db_) return false;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) {
        sqlite3_finalize(all);
        return true;  // no table in a read-only store: nothing saved yet
    }
    while (sqlite3_step(all) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (key) values_[key] = static_cast<int>(sqlite3_column_int64(all, 1));
    }
    sqlite3_finalize(all);
    return true;
}

void Prefs::MoveAside(const std::string& reason) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::string aside = path_ + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    // The journal files belong to the damaged store; a fresh one must not replay them.
    fs::remove(path_ + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    log::Error("save store {} is damaged ({}); moved it to {} and started fresh", path_, reason,
               aside);
}

void Prefs::ReportWriteFailure(const char* what) {
    if (!writeFailed_)
        log::Error("save store {} cannot be written ({}); progress is kept for this session only",
                   path_, what);
    writeFailed_ = true;
}

int Prefs::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value && !writeFailed_) return;
    values_[std::string(key)] = value;
    if (!db_ || !upsert_ || writeFailed_) return;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) ReportWriteFailure(sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (!db_ || !remove_ || writeFailed_) return;
    sqlite3_reset(remove_);
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(remove_) != SQLITE_DONE) ReportWriteFailure(sqlite3_errmsg(db_));
    sqlite3_reset(remove_);
}

}  // namespace gf
