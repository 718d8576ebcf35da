/*
 * Stores integers by text key in SQLite, through two prepared statements that Open creates and the
 * look-ups and stores reuse. The constructor tries the file, moves an unusable one aside and tries
 * a fresh one, then turns to an in-memory database. When a statement is missing, the calls that
 * need it work on the fallback_ map instead. Even the const look-ups share a statement, so calls
 * on one object must not overlap.
 */
#include "platform/SavedKeys.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <system_error>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "saved-keys.sqlite";

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}
}  // namespace

SavedKeys::SavedKeys(const fs::path& dataDir, Log& log) : log_(log) {
    if (dataDir.empty()) {
        // In memory only: tests and runs without a data directory.
        if (!Open(":memory:")) db_ = nullptr;
        return;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    file_ = dataDir / kFileName;
    if (Open(file_)) return;
    // The message belongs to the connection, so it is copied before Close frees it.
    std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
    Close();
    MoveAside(why);
    if (!Open(file_)) {
        Close();
        log_.Warning("saved keys: cannot create " + file_.string() + "; keys live in memory only");
        Open(":memory:");
    }
}

SavedKeys::~SavedKeys() { Close(); }

// On false, db_ and get_ may already be set, so the caller has to Close before opening again.
bool SavedKeys::Open(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    // Waits up to 2 seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // A kill right after a store must lose nothing: WAL with full sync.
    if (file.string() != ":memory:" && !Exec(db_, "PRAGMA journal_mode=WAL")) return false;
    if (!Exec(db_, "PRAGMA synchronous=FULL")) return false;
    if (!Exec(db_,
              "CREATE TABLE IF NOT EXISTS keys (key TEXT PRIMARY KEY, value INTEGER NOT NULL)"))
        return false;
    // Reading every row finds corruption now rather than at the first look-up.
    if (!Exec(db_, "SELECT count(*), sum(length(key)) FROM keys")) return false;
    char* err = nullptr;
    bool ok = true;
    // quick_check gives a single row "ok" for a sound file and otherwise rows that describe the
    // damage, so one other text clears the flag.
    sqlite3_exec(
        db_, "PRAGMA quick_check",
        [](void* okp, int, char** vals, char**) {
            if (!vals[0] || std::string(vals[0]) != "ok") *static_cast<bool*>(okp) = false;
            return 0;
        },
        &ok, &err);
    sqlite3_free(err);
    if (!ok) return false;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM keys WHERE key = ?1", -1, &get_, nullptr) !=
        SQLITE_OK)
        return false;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO keys (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &set_, nullptr) != SQLITE_OK)
        return false;
    return true;
}

// Leaves the object ready for another Open; finalizing a null statement does nothing, so a
// half-finished Open can be closed too.
void SavedKeys::Close() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    get_ = set_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SavedKeys::MoveAside(const std::string& why) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file_;
    aside += ".bad-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    // SQLite finds these files by the database's name, so a -wal left behind would sit next to the
    // fresh store, and its changes would be missing from the copy set aside.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file_;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        std::error_code ignored;
        if (fs::exists(side, ignored)) fs::rename(side, sideAside, ignored);
    }
    if (ec)
        log_.Warning("saved keys: " + file_.string() + " is unusable (" + why +
                     ") and could not be moved aside: " + ec.message());
    else
        log_.Warning("saved keys: " + file_.string() + " is unusable (" + why + "); kept as " +
                     aside.string() + ", starting a fresh store");
}

int SavedKeys::GetInt(std::string_view key, int defaultValue) const {
    if (!get_) {
        auto it = fallback_.find(key);
        return it == fallback_.end() ? defaultValue : it->second;
    }
    sqlite3_reset(get_);
    // A string_view need not end in a zero byte, hence the explicit length; SQLITE_TRANSIENT makes
    // SQLite take its own copy.
    sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    int result = defaultValue;
    if (sqlite3_step(get_) == SQLITE_ROW) {
        sqlite3_int64 v = sqlite3_column_int64(get_, 0);
        // The column holds 64 bits: a stored 3000000000 comes back as INT_MAX.
        result = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : int(v));
    }
    // Resetting at once ends the read; a statement left on its row would hold the read transaction
    // open.
    sqlite3_reset(get_);
    return result;
}

bool SavedKeys::HasKey(std::string_view key) const {
    if (!get_) return fallback_.count(key) != 0;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(get_) == SQLITE_ROW;
    sqlite3_reset(get_);
    return found;
}

void SavedKeys::SetInt(std::string_view key, int value) {
    if (!set_) {
        fallback_[std::string(key)] = value;
        return;
    }
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(set_, 2, value);
    // No transaction is open, so the step itself commits; a failed store is logged and the old
    // value stays.
    if (sqlite3_step(set_) != SQLITE_DONE)
        log_.Warning("saved keys: store of \"" + std::string(key) +
                     "\" failed: " + sqlite3_errmsg(db_));
    sqlite3_reset(set_);
}

std::map<std::string, int> SavedKeys::All() const {
    // Fallback entries come first, so a database row with the same key replaces them.
    std::map<std::string, int> out(fallback_.begin(), fallback_.end());
    if (!db_) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM keys ORDER BY key", -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(st, 0);
            out[k ? reinterpret_cast<const char*>(k) : ""] = sqlite3_column_int(st, 1);
        }
    }
    sqlite3_finalize(st);
    return out;
}
