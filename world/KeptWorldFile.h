#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "world/ColumnEdits.h"

class Log;
struct sqlite3;

// A world the player chose to keep, in an SQLite file of its own: the seed,
// the player's place, view and selected block, and every edited cell per
// chunk column. Nothing else is stored; the rest regenerates from the seed.
//
// Its own file rather than the saved keys' database: a damaged world is put
// aside without touching the creature game's progress, a world of many
// columns never slows the keys' full check at start, and --world can point
// anywhere.
//
// Cells are stored in the file's own block numbering (names in the blocks
// table), so a block set that grew or was reordered still reads back the
// same blocks. Every row carries a checksum: a byte changed inside a value
// reads as damage, never as a different world.
class KeptWorldFile {
public:
    struct Player {
        double x = 0, y = 0, z = 0;  // a float a million blocks out is 1/16 block coarse
        float yaw = 0, pitch = 0;    // degrees
        std::string block;           // selected block's name; empty: none
    };
    struct World {
        uint64_t seed = 0;
        std::optional<Player> player;
        // Packed cells in the file's block numbering (see Translate).
        std::map<std::pair<int, int>, ColumnEdits::Cells> columns;
        std::vector<std::string> blocks;  // file block number -> name; [0] is air
    };
    enum class Status {
        None,        // no kept world (no file, or one forgotten)
        Kept,        // read whole
        Unreadable,  // damaged: kept aside, a new world starts
        Unusable,    // not a regular file, or cannot be opened: left alone
    };
    // Cells of the highest y a kept edit may have; past it the file is damaged.
    static constexpr int MAX_Y = 4096;

    KeptWorldFile(std::filesystem::path file, Log& log);
    ~KeptWorldFile();
    KeptWorldFile(const KeptWorldFile&) = delete;
    KeptWorldFile& operator=(const KeptWorldFile&) = delete;

    // Reads the kept world. A damaged file is moved aside (one warning) and
    // reads as none; status() then says Unreadable.
    std::optional<World> Load();
    Status status() const { return status_; }

    // Starts keeping a world of `seed` in the file, replacing whatever it
    // held. `names` numbers the current block set (names[0] is air).
    bool Create(uint64_t seed, const std::vector<std::string>& names);
    // Continues writing the world Load read, in the current numbering.
    bool Continue(const std::vector<std::string>& names);
    // One transaction: each column's cells now, in the current numbering;
    // a column without cells is removed.
    bool WriteColumns(
        const std::vector<std::pair<std::pair<int, int>, const ColumnEdits::Cells*>>& columns);
    bool WritePlayer(const Player& player);
    // The world is no longer kept: its rows go, the file stays (empty).
    bool Forget();

    // The cells of `world`, renumbered to `names`; cells of blocks the set
    // lacks are left out (counted in `dropped`).
    static std::map<std::pair<int, int>, ColumnEdits::Cells> Translate(
        const World& world, const std::vector<std::string>& names, int& dropped);

    const std::filesystem::path& file() const { return file_; }
    // Open, and the last write went through.
    bool writing() const { return db_ != nullptr && !failing_; }
    int columnsStored() const { return columnsStored_; }
    // The file and its write-ahead log, in bytes.
    int64_t bytes() const;

private:
    // Opens `path` (made if `create`); a path that is there and not a regular
    // file is refused with a warning. `checkOnly`: the refusal alone.
    bool Open(const std::filesystem::path& path, bool create, bool checkOnly);
    bool StartWriting();
    void Close();
    bool Exec(const char* sql);
    bool MapNames(const std::vector<std::string>& names);
    bool Fail(const std::string& what);
    void MoveAside(const std::string& why);
    // The world, or a problem and SQLite's code for it (CORRUPT for content).
    std::optional<World> Read(std::string& problem, int& code);

    std::filesystem::path file_;
    Log& log_;
    sqlite3* db_ = nullptr;
    Status status_ = Status::None;
    // Current packed block index -> the file's block number.
    std::vector<uint16_t> toFile_;
    int columnsStored_ = 0;
    bool warned_ = false;
    bool failing_ = false;
};
