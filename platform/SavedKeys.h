#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class Log;
struct sqlite3;
struct sqlite3_stmt;

// Persistent integer settings by key, in an SQLite file of the data
// directory. Every store is committed before SetInt returns.
class SavedKeys {
public:
    // An empty directory keeps the keys in memory only (tests).
    SavedKeys(const std::filesystem::path& dataDir, Log& log);
    ~SavedKeys();
    SavedKeys(const SavedKeys&) = delete;
    SavedKeys& operator=(const SavedKeys&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    std::map<std::string, int> All() const;

    const std::filesystem::path& file() const { return file_; }

private:
    bool Open(const std::filesystem::path& file);
    void Close();
    void MoveAside(const std::string& why);

    Log& log_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    std::map<std::string, int, std::less<>> fallback_;  // used if SQLite cannot run at all
};
