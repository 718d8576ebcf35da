#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class Log;
struct sqlite3;
struct sqlite3_stmt;

// Persistent integer settings by key, in an SQLite file of the data
// directory. Every store is committed before SetInt returns.
//
// The player's progress is never thrown away for a fault that is not the
// file's: only a store SQLite calls corrupt (or not a database) is moved
// aside, under a name no earlier store has. A store that is read-only,
// locked by another program or on a full disk is read if it can be; a
// change it does not take is held in memory (one warning) and written with
// the next good store, by Retry() or at exit. The write-ahead log is kept
// small, and emptied before a failed store is tried again, so that a nearly
// full disk keeps taking stores.
class SavedKeys {
public:
    enum class Mode {
        Stored,    // every change reaches the file
        ReadOnly,  // the file's keys are read; changes last until exit
        Memory,    // no file is used: keys last until exit
    };

    // An empty directory keeps the keys in memory only (tests).
    SavedKeys(const std::filesystem::path& dataDir, Log& log);
    ~SavedKeys();
    SavedKeys(const SavedKeys&) = delete;
    SavedKeys& operator=(const SavedKeys&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    // What GetInt reads for every key, for the report.
    std::map<std::string, int> All() const;

    // Writes the changes held in memory, when the store can take them again
    // (at most once a RETRY_SECONDS; the engine calls it every frame).
    void Retry();
    static constexpr double RETRY_SECONDS = 1.0;
    // Changes held in memory, not yet in the file.
    size_t pending() const { return mode_ != Mode::Stored && !reopen_ ? 0 : session_.size(); }

    const std::filesystem::path& file() const { return file_; }
    Mode mode() const { return mode_; }

private:
    struct Failure {
        int code = 0;  // SQLite's primary result code
        std::string message;
    };
    std::optional<Failure> OpenReadWrite(const std::string& target);
    bool Reopen();
    bool Flush(int busyMs);
    bool WriteSession();
    std::optional<Failure> OpenReadOnly();
    std::optional<Failure> Prepare(bool writable);
    void Close();
    bool MoveAside(const std::string& why);
    void OpenFile(const std::filesystem::path& dataDir);
    std::optional<int> Lookup(std::string_view key) const;
    void Warn(std::string_view key, const std::string& why);

    Log& log_;
    std::filesystem::path file_;
    Mode mode_ = Mode::Memory;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    // Changes the file does not take: they win over the file's values.
    std::map<std::string, int, std::less<>> session_;
    bool warnedStore_ = false;
    // The file could not be written at start but its keys (or no file)
    // were read: once it can be, the session's changes go into it.
    bool reopen_ = false;
    bool existedAtStart_ = false;
    double lastRetry_ = 0;  // steady seconds
    bool failing_ = false;  // the last store failed: Retry() writes next
    std::string lastError_;
};
