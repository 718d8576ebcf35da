#include "services/SavedKeys.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>

#include "services/Log.h"
#include "services/QuotedText.h"
#include "services/StoreFiles.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* FILE_NAME = "saved-keys.sqlite";
constexpr const char* SIDE_SUFFIXES[] = {"-wal", "-shm"};
// Another program's transaction is waited for this long before giving up
// at start, where the keys must be read, and at exit. A store in play waits
// only briefly and is held in memory: the frame must not stall.
constexpr int BUSY_TIMEOUT_MS = 2000;
constexpr int WRITE_BUSY_MS = 50;
// The write-ahead log is folded into the file every this many pages and cut
// back to this size: left to SQLite's 4 MiB default it fills a nearly full disk.
constexpr const char* WAL_AUTOCHECKPOINT_PAGES = "16";
constexpr const char* WAL_SIZE_LIMIT_BYTES = "65536";

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

using store_files::BusyTimeoutMs;
using store_files::Exists;
using store_files::IsDamage;
using store_files::WithSuffix;

// A stored value as the game reads it: numbers clamp to the int range,
// anything else reads as absent.
std::optional<int> ValueOf(sqlite3_stmt* st, int column) {
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(st, column);
            return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
        }
        case SQLITE_FLOAT: {
            double v = sqlite3_column_double(st, column);
            if (std::isnan(v)) return std::nullopt;
            if (v >= double(INT_MAX)) return INT_MAX;
            if (v <= double(INT_MIN)) return INT_MIN;
            return int(v);
        }
        default:
            return std::nullopt;
    }
}

// `path` as an SQLite file: URI (RFC 3986 escapes for anything unusual).
std::string FileUri(const fs::path& path, const char* query) {
    std::string out = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            out += char(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "?" + query;
}

bool Writable(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }
}  // namespace

SavedKeys::SavedKeys(const fs::path& dataDir, Log& log) : log_(log) {
    if (!dataDir.empty()) OpenFile(dataDir);
}

SavedKeys::~SavedKeys() {
    if (!session_.empty() && (mode_ == Mode::Stored || reopen_) &&
        (mode_ == Mode::Stored || Reopen()))
        Flush(BUSY_TIMEOUT_MS);
    Close();
}

void SavedKeys::OpenFile(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    file_ = dataDir / FILE_NAME;
    if (!fs::is_directory(dataDir)) {
        log_.Warning("saved keys: cannot create the folder " + dataDir.string() + " (" +
                     ec.message() + "); keys last until exit");
        return;
    }
    bool existed = existedAtStart_ = Exists(file_);
    bool sideExisted[2];
    for (int i = 0; i < 2; ++i) sideExisted[i] = Exists(WithSuffix(file_, SIDE_SUFFIXES[i]));

    std::optional<Failure> failure = OpenReadWrite(file_.string());
    if (!failure) {
        mode_ = Mode::Stored;
        return;
    }
    Close();
    // Side files this attempt made are not needed to read the store.
    auto removeOwnSideFiles = [&] {
        for (int i = 0; i < 2; ++i)
            if (!sideExisted[i]) fs::remove(WithSuffix(file_, SIDE_SUFFIXES[i]), ec);
    };
    removeOwnSideFiles();
    if (existed && IsDamage(failure->code)) {
        if (!MoveAside(failure->message)) return;  // left as it is; keys in memory
        existed = sideExisted[0] = sideExisted[1] = false;
        failure = OpenReadWrite(file_.string());
        if (!failure) {
            mode_ = Mode::Stored;
            return;
        }
        Close();
        removeOwnSideFiles();
    }

    // Why the store cannot be written, in the player's terms.
    std::string why = failure->message;
    if (!Writable(dataDir))
        why = "the folder " + dataDir.string() + " cannot be written: " + std::strerror(errno);
    else if (existed && !Writable(file_))
        why = "the file is read-only: " + std::string(std::strerror(errno));

    if (!existed) {
        // Nothing to read. A failed first start (full disk) must not leave
        // an empty store behind that would later read as a fresh game.
        fs::remove(file_, ec);
        reopen_ = true;
        log_.Warning("saved keys: cannot create " + file_.string() + " (" + why +
                     "); keys are stored once it can be");
        return;
    }
    if (std::optional<Failure> readFailure = OpenReadOnly()) {
        Close();
        log_.Warning("saved keys: cannot read " + file_.string() + " (" + why + "; " +
                     readFailure->message + "); it is left as it is, keys last until exit");
        return;
    }
    mode_ = Mode::ReadOnly;
    reopen_ = true;
    log_.Warning("saved keys: cannot write " + file_.string() + " (" + why +
                 "); progress is read, changes are stored once it can be");
}

std::optional<SavedKeys::Failure> SavedKeys::OpenReadWrite(const std::string& target) {
    auto fail = [&]() -> std::optional<Failure> {
        if (!db_) return Failure{SQLITE_NOMEM, "out of memory"};
        return Failure{sqlite3_errcode(db_) & 0xff, sqlite3_errmsg(db_)};
    };
    if (sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        return fail();
    sqlite3_busy_timeout(db_, BusyTimeoutMs(BUSY_TIMEOUT_MS));
    // A kill right after a store must lose nothing: WAL with full sync.
    const std::string autoCheckpoint =
                          std::string("PRAGMA wal_autocheckpoint=") + WAL_AUTOCHECKPOINT_PAGES,
                      sizeLimit = std::string("PRAGMA journal_size_limit=") + WAL_SIZE_LIMIT_BYTES;
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                            autoCheckpoint.c_str(), sizeLimit.c_str(),
                            "CREATE TABLE IF NOT EXISTS keys (key TEXT PRIMARY KEY, value "
                            "INTEGER NOT NULL)"})
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    // SQLite quietly opens a file it may not write read-only.
    if (sqlite3_db_readonly(db_, "main") == 1)
        return Failure{SQLITE_READONLY, "attempt to write a readonly database"};
    return Prepare(true);
}

std::optional<SavedKeys::Failure> SavedKeys::OpenReadOnly() {
    auto attempt = [&](const std::string& target, int flags) -> std::optional<Failure> {
        if (sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READONLY | flags, nullptr) !=
            SQLITE_OK)
            return Failure{db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_NOMEM,
                           db_ ? sqlite3_errmsg(db_) : "out of memory"};
        sqlite3_busy_timeout(db_, BusyTimeoutMs(BUSY_TIMEOUT_MS));
        return Prepare(false);
    };
    std::optional<Failure> failure = attempt(file_.string(), 0);
    if (!failure || failure->code == SQLITE_BUSY || IsDamage(failure->code)) return failure;
    // A store in a folder that cannot be written has no room for SQLite's
    // side files; read the file as it stands instead.
    Close();
    return attempt(FileUri(file_, "immutable=1"), SQLITE_OPEN_URI);
}

std::optional<SavedKeys::Failure> SavedKeys::Prepare(bool writable) {
    auto fail = [&](int code, std::string message) -> std::optional<Failure> {
        return Failure{code & 0xff, std::move(message)};
    };
    // Reading every row finds corruption now rather than at the first look-up.
    if (sqlite3_exec(db_, "SELECT count(*), sum(length(key)) FROM keys", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        int code = sqlite3_errcode(db_) & 0xff;
        // A read-only store that never had a key has no table yet.
        bool noTable = !writable && code == SQLITE_ERROR;
        if (!noTable) return fail(code, sqlite3_errmsg(db_));
    }
    std::string problem;
    int rc = sqlite3_exec(
        // The full check, not quick_check: a key index that lost rows passes
        // the quick one and then hides keys from look-ups. The store is small.
        db_, "PRAGMA integrity_check(1)",
        [](void* out, int, char** vals, char**) {
            auto& text = *static_cast<std::string*>(out);
            if ((!vals[0] || std::strcmp(vals[0], "ok") != 0) && text.empty())
                text = vals[0] ? vals[0] : "?";
            return 0;
        },
        &problem, nullptr);
    if (rc != SQLITE_OK) return fail(sqlite3_errcode(db_), sqlite3_errmsg(db_));
    if (!problem.empty()) return fail(SQLITE_CORRUPT, "integrity_check: " + problem);
    if (sqlite3_prepare_v2(db_, "SELECT value FROM keys WHERE key = ?1", -1, &get_, nullptr) !=
        SQLITE_OK) {
        if (writable) return fail(sqlite3_errcode(db_), sqlite3_errmsg(db_));
        get_ = nullptr;  // no table: no keys
    }
    if (writable && sqlite3_prepare_v2(db_,
                                       "INSERT INTO keys (key, value) VALUES (?1, ?2) "
                                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                       -1, &set_, nullptr) != SQLITE_OK)
        return fail(sqlite3_errcode(db_), sqlite3_errmsg(db_));
    return std::nullopt;
}

void SavedKeys::Close() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    get_ = set_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SavedKeys::MoveAside(const std::string& why) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    const fs::path base = WithSuffix(file_, ".bad-" + std::to_string(stamp));
    // The first name that neither the store nor its side files have taken:
    // an earlier store kept aside is never replaced.
    fs::path aside = base;
    for (int n = 2;; ++n) {
        bool taken = Exists(aside);
        for (const char* s : SIDE_SUFFIXES) taken = taken || Exists(WithSuffix(aside, s));
        if (!taken) break;
        std::string suffix = "-";
        suffix += std::to_string(n);  // (gcc 12 warns falsely on "-" + to_string)
        aside = WithSuffix(base, suffix);
    }
    // A hard link fails rather than replace a name taken meanwhile.
    std::error_code ec;
    if (::link(file_.c_str(), aside.c_str()) == 0) {
        fs::remove(file_, ec);
    } else if (errno == EEXIST) {
        ec = std::make_error_code(std::errc::file_exists);
    } else {
        fs::rename(file_, aside, ec);  // a file system without hard links
    }
    if (ec) {
        log_.Warning("saved keys: " + file_.string() + " is unusable (" + why +
                     ") and could not be moved aside (" + ec.message() +
                     "); it is left as it is, keys last until exit");
        return false;
    }
    // The log and index go with it: left here they would be replayed into
    // the fresh store.
    for (const char* s : SIDE_SUFFIXES) {
        std::error_code ignored;
        if (Exists(WithSuffix(file_, s)))
            fs::rename(WithSuffix(file_, s), WithSuffix(aside, s), ignored);
    }
    log_.Warning("saved keys: " + file_.string() + " is unusable (" + why + "); kept as " +
                 aside.string() + ", starting a fresh store");
    return true;
}

std::optional<int> SavedKeys::Lookup(std::string_view key) const {
    if (auto it = session_.find(key); it != session_.end()) return it->second;
    if (!get_) return std::nullopt;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    std::optional<int> result;
    if (sqlite3_step(get_) == SQLITE_ROW) result = ValueOf(get_, 0);
    sqlite3_reset(get_);
    return result;
}

int SavedKeys::GetInt(std::string_view key, int defaultValue) const {
    return Lookup(key).value_or(defaultValue);
}

bool SavedKeys::HasKey(std::string_view key) const { return Lookup(key).has_value(); }

void SavedKeys::SetInt(std::string_view key, int value) {
    session_[std::string(key)] = value;
    if (mode_ != Mode::Stored) {
        if (mode_ == Mode::ReadOnly) Warn(key, file_.string() + " cannot be written");
        return;
    }
    // After a failure Retry() writes, so that a locked store does not cost
    // every store of a frame its wait.
    if (failing_) return;
    if (!Flush(WRITE_BUSY_MS)) {
        failing_ = true;
        Warn(key, lastError_);
    }
}

void SavedKeys::Warn(std::string_view key, const std::string& why) {
    if (warnedStore_) return;
    warnedStore_ = true;
    log_.Warning("saved keys: store of " + QuotedText(key) + " failed (" + why +
                 "); it is stored again once it can be");
}

void SavedKeys::Retry() {
    if (session_.empty() || (mode_ != Mode::Stored && !reopen_)) return;
    const double now = SteadySeconds();
    if (now - lastRetry_ < RETRY_SECONDS) return;
    lastRetry_ = now;
    if (mode_ != Mode::Stored && !Reopen()) return;
    failing_ = !Flush(WRITE_BUSY_MS);
}

bool SavedKeys::Reopen() {
    sqlite3* oldDb = db_;
    sqlite3_stmt *oldGet = get_, *oldSet = set_;
    db_ = nullptr;
    get_ = set_ = nullptr;
    const bool existed = Exists(file_);
    bool sideExisted[2];
    for (int i = 0; i < 2; ++i) sideExisted[i] = Exists(WithSuffix(file_, SIDE_SUFFIXES[i]));
    if (!OpenReadWrite(file_.string())) {
        // The read-only connection gives way.
        sqlite3_finalize(oldGet);
        sqlite3_finalize(oldSet);
        if (oldDb) sqlite3_close_v2(oldDb);
        mode_ = Mode::Stored;
        reopen_ = false;
        return true;
    }
    // As at start: what this attempt made is not left behind.
    Close();
    std::error_code ec;
    for (int i = 0; i < 2; ++i)
        if (!sideExisted[i]) fs::remove(WithSuffix(file_, SIDE_SUFFIXES[i]), ec);
    if (!existed) fs::remove(file_, ec);
    db_ = oldDb;
    get_ = oldGet;
    set_ = oldSet;
    return false;
}

bool SavedKeys::Flush(int busyMs) {
    if (session_.empty()) return true;
    if (!set_) return false;
    sqlite3_busy_timeout(db_, BusyTimeoutMs(busyMs));
    bool ok = WriteSession();
    if (!ok) {
        // A full disk may take the store once the log is folded into the
        // file and cut back; a lock fails the same way again.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        ok = WriteSession();
    }
    if (ok) session_.clear();
    return ok;
}

bool SavedKeys::WriteSession() {
    auto step = [&](const std::string& key, int value) {
        sqlite3_reset(set_);
        sqlite3_bind_text(set_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(set_, 2, value);
        const int rc = sqlite3_step(set_);
        sqlite3_reset(set_);
        return rc == SQLITE_DONE;
    };
    // Every held change in one transaction: all reach the file or none.
    const bool many = session_.size() > 1;
    bool ok = !many || sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = session_.begin(); ok && it != session_.end(); ++it)
        ok = step(it->first, it->second);
    if (ok && many) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) lastError_ = sqlite3_errmsg(db_);
    if (!ok && many && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

std::map<std::string, int> SavedKeys::All() const {
    std::map<std::string, int> out;
    sqlite3_stmt* st = nullptr;
    if (get_ && sqlite3_prepare_v2(db_, "SELECT key, value FROM keys ORDER BY key", -1, &st,
                                   nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string key = k ? std::string(k, size_t(sqlite3_column_bytes(st, 0))) : "";
            if (std::optional<int> v = ValueOf(st, 1)) out[key] = *v;
        }
    }
    sqlite3_finalize(st);
    for (const auto& [k, v] : session_) out[k] = v;
    return out;
}
