/*
 * Keeps named integers in memory and mirrors each change to a SQLite file. Open finds a way to use
 * the file, sets a damaged one aside and starts over once, then loads the rows into values_, which
 * answers every read from then on. Changes go to values_ first and then to the file, one by one or
 * grouped between BeginBatch and EndBatch. After the first failed write writeFailed_ stays set
 * until the next Open, and changes live in memory only.
 */
#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/log/log.h"

namespace gf {
namespace fs = std::filesystem;

namespace {

// The ways of opening the file, tried in order until one can read it.
enum class Mode { ReadWrite, ReadOnly, Immutable };

// In a SQLite URI '?' starts the parameters, '#' the fragment and '%' an escape, so these are
// escaped in the path: "a#1/save.db" gives "file:a%231/save.db?immutable=1". With immutable set
// SQLite takes no locks and watches for no changes by others, which lets it read where it could
// not lock.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?immutable=1";
}

// Errors that say the file's content is bad, as opposed to the file being out of reach.
bool IsDamage(int code) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX, 779, becomes 11,
    // SQLITE_CORRUPT.
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

std::string TypeName(int type) {
    switch (type) {
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        case SQLITE_NULL:
            return "null";
        default:
            return "an integer";
    }
}

}  // namespace

Prefs::~Prefs() {
    Close();
}

// Statements are finalized first, because sqlite3_close refuses a connection that still has some.
// A transaction still open is rolled back with the connection, so a batch has to be ended before
// this for its writes to last. May be called again when already closed.
void Prefs::Close() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &remove_}) {
        if (*s) sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    batchDepth_ = 0;
}

void Prefs::Open(const std::string& directory) {
    Close();
    values_.clear();
    writeFailed_ = false;
    // Without a directory there is no file and no error: db_ stays null and the values last as
    // long as this object.
    if (directory.empty()) return;
    path_ = (fs::path(directory) / "save.db").string();
    // The second round runs only after a damaged file was moved away, and so meets a fresh path.
    // If that one is damaged too, nothing more is moved and the loop ends in the error below.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string reason;
        const Opened opened = OpenFile(reason);
        if (opened == Opened::Usable) {
            LoadAll();
            return;
        }
        if (opened == Opened::Damaged && attempt == 0 && MoveAside(reason)) continue;
        if (opened == Opened::Unavailable) {
            log::Error(
                "save store {} cannot be opened ({}); progress is kept for this session only",
                path_, reason);
        } else if (attempt == 0) {
            // MoveAside has said why the damaged file stays where it is.
        } else {
            log::Error(
                "save store {} is still damaged after starting fresh ({}); progress is kept "
                "for this session only",
                path_, reason);
        }
        Close();
        writeFailed_ = true;
        return;
    }
}

Prefs::Opened Prefs::OpenFile(std::string& reason) {
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
        // A folder or a device in its place is nothing a crash leaves; leave it alone.
        reason = "it is not a regular file";
        return Opened::Unavailable;
    }
    Opened opened = Connect(static_cast<int>(Mode::ReadWrite), reason);
    // Damage goes straight back to Open, which may move the file; only a file that cannot be had
    // is tried in the weaker modes.
    if (opened != Opened::Unavailable) return opened;
    // Perhaps it can still be read (a read-only file or folder, a full disk).
    const std::string whyNotWritable = reason;
    // ReadOnly comes before Immutable, as it still locks the file against other writers.
    for (Mode mode : {Mode::ReadOnly, Mode::Immutable}) {
        opened = Connect(static_cast<int>(mode), reason);
        if (opened == Opened::Damaged) return opened;
        if (opened == Opened::Usable) {
            // Sets writeFailed_, so the saved values load but later changes stay in memory.
            ReportWriteFailure(whyNotWritable);
            return opened;
        }
    }
    // The fallbacks have overwritten the reason; the one worth logging is why the normal open
    // failed.
    reason = whyNotWritable;
    return Opened::Unavailable;
}

// Opens the file in one mode and takes it through the checks in order: readable, intact, right
// columns, writable if asked, statements prepared. Each failure closes the connection again, so
// db_ is set on return only for Usable. The reason and error code are fetched before Close, as
// they come from the connection.
Prefs::Opened Prefs::Connect(int modeNumber, std::string& reason) {
    Close();
    const auto mode = static_cast<Mode>(modeNumber);
    int rc = SQLITE_OK;
    if (mode == Mode::ReadWrite)
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    else if (mode == Mode::ReadOnly)
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    else
        rc = sqlite3_open_v2(FileUri(path_).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
    if (rc != SQLITE_OK) {
        // SQLite hands back a connection even when most opens fail; it carries the message and
        // still has to be closed.
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return Opened::Unavailable;
    }
    // Waits up to two seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);

    // The integrity check is also the first read: it fails on a file that is not a database.
    sqlite3_stmt* check = nullptr;
    std::vector<std::string> problems;
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            problems.emplace_back(text ? text : "");
        }
    }
    // Reached both when the statement could not be prepared and when stepping stopped early; only
    // a full run ends in SQLITE_DONE.
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(db_);
        reason = sqlite3_errmsg(db_);
        sqlite3_finalize(check);
        Close();
        return IsDamage(code) ? Opened::Damaged : Opened::Unavailable;
    }
    sqlite3_finalize(check);
    // An intact database answers with the single row "ok"; otherwise the rows describe the
    // problems, and the first is logged.
    if (problems.size() != 1 || problems[0] != "ok") {
        reason = "integrity check: " + (problems.empty() ? std::string("no answer") : problems[0]);
        Close();
        return Opened::Damaged;
    }

    // The table is checked before anything is written, so a store set aside is as it was found.
    if (!UsableTable(reason)) {
        Close();
        return Opened::Damaged;
    }
    const bool writable = mode == Mode::ReadWrite;
    if (writable && !Writable(reason)) {
        const int code = sqlite3_extended_errcode(db_);
        Close();
        return IsDamage(code) ? Opened::Damaged : Opened::Unavailable;
    }
    if (!PrepareStatements(writable, reason)) {
        Close();
        return Opened::Damaged;
    }
    return Opened::Usable;
}

bool Prefs::Writable(std::string& reason) {
    // Asked for read and write, SQLite still opens a write-protected file, for reading only, so a
    // successful open proves nothing yet.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return false;
    }
    // One empty write transaction shows whether the journal and the table can be had; a store
    // found read-only here is reopened for reading only, so no half-set journal mode lingers.
    const bool ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
                    Exec("BEGIN IMMEDIATE") &&
                    Exec(
                        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT "
                        "NULL)") &&
                    Exec("COMMIT");
    if (!ok) {
        // Taken before the rollback, which would replace the message.
        reason = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return ok;
}

bool Prefs::UsableTable(std::string& reason) {
    // An older or foreign table under the same name would take no write; it is unusable. No
    // table at all is a store with nothing saved yet.
    std::vector<std::string> columns;
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs')", -1, &info,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(info) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
            columns.emplace_back(name ? name : "");
        }
    }
    sqlite3_finalize(info);
    // The names must match in this order too: a table with key, value and time is turned down and
    // its three columns are listed in the reason.
    if (columns.empty() || columns == std::vector<std::string>{"key", "value"}) return true;
    std::string list;
    for (const std::string& c : columns) list += (list.empty() ? "" : ", ") + c;
    reason = "table prefs has the columns (" + list + "), not (key, value)";
    return false;
}

bool Prefs::PrepareStatements(bool writable, std::string& reason) {
    const auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v2(db_, sql, -1, out, nullptr) == SQLITE_OK) return true;
        reason = std::string("table prefs cannot be used: ") + sqlite3_errmsg(db_);
        return false;
    };
    // A read-only store without the table has nothing to read.
    if (!writable) {
        sqlite3_stmt* exists = nullptr;
        sqlite3_prepare_v2(db_,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                           -1, &exists, nullptr);
        const bool found = exists && sqlite3_step(exists) == SQLITE_ROW;
        sqlite3_finalize(exists);
        // Still a success: select_ stays null, and LoadAll then loads nothing.
        if (!found) return true;
    }
    if (!prepare("SELECT key, value FROM prefs", &select_)) return false;
    // In a store opened for reading upsert_ and remove_ stay null, which the writing methods
    // check.
    return !writable || (prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                 &upsert_) &&
                         prepare("DELETE FROM prefs WHERE key = ?1", &remove_));
}

void Prefs::LoadAll() {
    if (!select_) return;
    // A value the game cannot have written (another type, beyond 32 bits) reads as not saved,
    // so the key starts over instead of wrapping into a different number.
    int unusable = 0;
    std::string first;
    while (sqlite3_step(select_) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        // SQLite allows null in a text primary key; such a row has no name to load it under.
        if (!key) continue;
        // Read before the value, since the type is no longer defined once a column has been
        // converted.
        const int type = sqlite3_column_type(select_, 1);
        const sqlite3_int64 value = sqlite3_column_int64(select_, 1);
        std::string problem;
        if (type != SQLITE_INTEGER)
            problem = TypeName(type);
        else if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            problem = std::to_string(value) + ", beyond 32 bits";
        if (problem.empty()) {
            // Rows that fail the check stay in the file; a later SetInt of the same key overwrites
            // them. A stored 3000000000, for instance, is counted and reported as beyond 32 bits.
            values_[key] = static_cast<int>(value);
        } else if (unusable++ == 0) {
            first = fmt::format("\"{}\" holds {}", key, problem);
        }
    }
    sqlite3_reset(select_);
    if (unusable > 0)
        log::Error("save store {}: {} value(s) cannot be used and read as not saved ({})", path_,
                   unusable, first);
}

bool Prefs::MoveAside(const std::string& reason) {
    // The file must not be open while it is renamed: some systems refuse that, and on others the
    // connection would go on using the moved file.
    Close();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::string aside = path_ + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        log::Error(
            "save store {} is damaged ({}) and cannot be moved aside ({}); progress is "
            "kept for this session only",
            path_, reason, ec.message());
        return false;
    }
    // The journal files belong to the damaged store: they go with it, a fresh one must not
    // replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code journal;
        fs::rename(path_ + suffix, aside + suffix, journal);
        // A journal that cannot be moved is deleted instead; if there was none, the remove has
        // nothing to do.
        if (journal) fs::remove(path_ + suffix, journal);
    }
    log::Error("save store {} is damaged ({}); moved it to {} and started fresh", path_, reason,
               aside);
    return true;
}

// Logs the first failure only, then stops all further writing. An open transaction is rolled back,
// so the file loses the batch's earlier writes too while values_ keeps them for the session.
void Prefs::ReportWriteFailure(const std::string& what) {
    if (!writeFailed_)
        log::Error("save store {} cannot be written ({}); progress is kept for this session only",
                   path_, what);
    writeFailed_ = true;
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Prefs::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Batches nest: the depth is counted even when no transaction can be started, so each call needs
// its EndBatch. Of begin, begin, end, end only the first opens the transaction and only the last
// commits it.
void Prefs::BeginBatch() {
    if (batchDepth_++ > 0 || !db_ || !upsert_ || writeFailed_) return;
    if (!Exec("BEGIN IMMEDIATE")) ReportWriteFailure(sqlite3_errmsg(db_));
}

void Prefs::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Autocommit is on when no transaction is open, as after a failure inside the batch rolled it
    // back; there is nothing to commit then.
    if (!db_ || writeFailed_ || sqlite3_get_autocommit(db_)) return;
    if (!Exec("COMMIT")) ReportWriteFailure(sqlite3_errmsg(db_));
}

void Prefs::Write(sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE) {
        // Copied first, as the reset may change the connection's message.
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        ReportWriteFailure(message);
        return;
    }
    // A statement has to be reset before new values can be bound to it.
    sqlite3_reset(statement);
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
    // An unchanged value costs no write. Outside a batch each write is a transaction of its own,
    // synced to disk, so many changes together belong in a batch.
    if (it != values_.end() && it->second == value && !writeFailed_) return;
    values_[std::string(key)] = value;
    if (!db_ || !upsert_ || writeFailed_) return;
    // The length is passed because a string_view need not end in a zero, and SQLITE_TRANSIENT
    // makes SQLite copy the key, so the binding does not point into the caller's memory
    // afterwards.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert_, 2, value);
    Write(upsert_);
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (!db_ || !remove_ || writeFailed_) return;
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Write(remove_);
}

}  // namespace gf
