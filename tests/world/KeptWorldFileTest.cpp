// The kept-world file: what goes in comes back, renumbered for another block
// set; damage of any kind is put aside as a new world starts; a kill at any
// moment leaves a whole world with every acknowledged write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "TempDir.h"
#include "services/Log.h"
#include "world/KeptWorldFile.h"

namespace fs = std::filesystem;

namespace {

using Columns = std::map<std::pair<int, int>, ColumnEdits::Cells>;
using Status = KeptWorldFile::Status;

// The position in this list is the block number that Cell packs, so Cell(5, 1) is block "Wood#2"
// with direction 1. Changing the order here changes what the expected cells in the tests below
// mean.
const std::vector<std::string> NAMES = {"", "Stone", "Grass", "Dirt", "Wood", "Wood#2"};

// Cells in the numbering of NAMES: block b (1..5), direction d.
uint16_t Cell(int block, int direction = 0) { return uint16_t(block << 2 | direction); }

// Hands out addresses into the given map, without copying the cells. The map must stay alive and
// unchanged until the write that uses the result is done.
std::vector<std::pair<std::pair<int, int>, const ColumnEdits::Cells*>> Pointers(
    const Columns& columns) {
    std::vector<std::pair<std::pair<int, int>, const ColumnEdits::Cells*>> out;
    for (const auto& [column, cells] : columns) out.push_back({column, &cells});
    return out;
}

int Warnings(const Log& log) {
    int n = 0;
    // Searching backwards from position 0 can match at the start of the line alone, so a line that
    // merely mentions the word later on is not counted.
    for (const auto& line : log.ring()) n += line.rfind("warning:", 0) == 0;
    return n;
}

std::vector<fs::path> KeptAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // SQLite's -wal and -shm companions can stand beside a file put aside. Leaving them out
        // makes one damaged world count as one.
        if (name.find(".bad-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparison of a file
// put aside needs. An empty file gives an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// GoogleTest builds this fixture anew for every test, so each starts with its own folder and log.
// The member tmp must stay declared before file, whose path is made from it.
struct KeptWorld : ::testing::Test {
    TempDir tmp{"kept-world"};
    fs::path file = tmp / "world.sqlite";
    Log log;
    // Column (-3, 7) far out, a negative one and one with a cell high up.
    Columns columns = {
        {{0, 0}, {{ColumnEdits::Key({1, 66, 2}), Cell(1, 2)}, {ColumnEdits::Key({0, 67, 1}), 0}}},
        {{-3, 7}, {{ColumnEdits::Key({-45, 80, 119}), Cell(5, 1)}}},
        {{-1, -1}, {{ColumnEdits::Key({-1, 4000, -1}), Cell(3)}}},
    };
    KeptWorldFile::Player player{12.5f, 70.25f, -8.0f, 271.0f, -35.5f, "Wood#2"};

    void SetUp() override { log.SetEcho(false); }
    // A healthy kept world with the columns and the player, closed.
    void Keep(uint64_t seed = 0xfeedface12345678ull) {
        // The object lives until the end of Keep, so the file is closed before a test copies,
        // damages or reopens it. A failed ASSERT in here returns from Keep alone, and the calling
        // test goes on.
        KeptWorldFile f(file, log);
        ASSERT_TRUE(f.Create(seed, NAMES));
        ASSERT_TRUE(f.WriteColumns(Pointers(columns)));
        ASSERT_TRUE(f.WritePlayer(player));
    }
};

TEST_F(KeptWorld, WhatIsWrittenReadsBackAfterReopening) {
    Keep();
    KeptWorldFile f(file, log);
    std::optional<KeptWorldFile::World> w = f.Load();
    ASSERT_TRUE(w);
    EXPECT_EQ(f.status(), Status::Kept);
    EXPECT_EQ(w->seed, 0xfeedface12345678ull);
    ASSERT_TRUE(w->player);
    EXPECT_EQ(w->player->x, player.x);
    EXPECT_EQ(w->player->y, player.y);
    EXPECT_EQ(w->player->z, player.z);
    EXPECT_EQ(w->player->yaw, player.yaw);
    EXPECT_EQ(w->player->pitch, player.pitch);
    EXPECT_EQ(w->player->block, "Wood#2");
    // Starting at -1 shows that Translate sets the count itself: a 0 afterwards cannot be the
    // starting value left as it was.
    int dropped = -1;
    EXPECT_EQ(KeptWorldFile::Translate(*w, NAMES, dropped), columns);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(f.columnsStored(), 3);
    EXPECT_EQ(Warnings(log), 0);
}

TEST_F(KeptWorld, AFarPlaceReadsBackToTheLastBit) {
    // A float a million blocks out is 1/16 block coarse; the place is kept whole.
    const KeptWorldFile::Player cases[] = {
        {-999'999.123456789, 70.000001, 999'998.987654321, 10, 5, "Stone"},
        {999'999.5 + 1.0 / 1024, 4000.25, -1'000'000.0078125, 350, -89, ""},
    };
    for (const KeptWorldFile::Player& p : cases) {
        SCOPED_TRACE(p.x);
        // Clears the world of the case before, with whatever lies beside it, so that Keep creates
        // its file in an empty folder.
        for (const auto& e : fs::directory_iterator(tmp.path())) fs::remove(e.path());
        // Keep writes the fixture's player, so the case is put there first.
        player = p;
        Keep();
        KeptWorldFile f(file, log);
        std::optional<KeptWorldFile::World> w = f.Load();
        ASSERT_TRUE(w && w->player);
        // Exact comparison is the point. 999'999.5 + 1/1024 passed through a float would come back
        // as 999'999.5, since floats of that size are 1/16 apart, and the test would fail.
        EXPECT_EQ(w->player->x, p.x);
        EXPECT_EQ(w->player->y, p.y);
        EXPECT_EQ(w->player->z, p.z);
        EXPECT_EQ(w->player->yaw, p.yaw);
        EXPECT_EQ(w->player->pitch, p.pitch);
    }
}

TEST_F(KeptWorld, LaterWritesReplaceAndAnEmptiedColumnGoes) {
    Keep();
    {
        KeptWorldFile f(file, log);
        ASSERT_TRUE(f.Load());
        // Load reads the old world and Continue, given the block names now in use, opens it for
        // further writes. The tests that add to a kept world follow this order.
        ASSERT_TRUE(f.Continue(NAMES));
        ColumnEdits::Cells changed = {{ColumnEdits::Key({3, 70, 3}), Cell(2)}};
        const ColumnEdits::Cells empty;
        // One call covers three cases: a column with new cells, a column whose cells are now
        // empty, and a null pointer. The last two both take the stored column away, so of three
        // columns one is left.
        ASSERT_TRUE(f.WriteColumns({{{0, 0}, &changed}, {{-3, 7}, &empty}, {{-1, -1}, nullptr}}));
        EXPECT_EQ(f.columnsStored(), 1);
        // A written column replaces the stored one whole. The two old cells at heights 66 and 67
        // must not be merged with the new one at height 70.
        columns = {{{0, 0}, changed}};
    }
    KeptWorldFile f(file, log);
    std::optional<KeptWorldFile::World> w = f.Load();
    ASSERT_TRUE(w);
    int dropped = 0;
    EXPECT_EQ(KeptWorldFile::Translate(*w, NAMES, dropped), columns);
}

TEST_F(KeptWorld, ABlockSetInAnotherOrderReadsTheSameBlocks) {
    Keep();
    // Grass moved to the end, Dirt gone, a new block: cells follow the names.
    const std::vector<std::string> other = {"", "Stone", "Wood", "Wood#2", "Lamp", "Grass"};
    KeptWorldFile f(file, log);
    std::optional<KeptWorldFile::World> w = f.Load();
    ASSERT_TRUE(w);
    int dropped = 0;
    // The world carries the names it was written with, and Translate matches those against the
    // names given here, so a cell follows its block's name and not its number.
    Columns read = KeptWorldFile::Translate(*w, other, dropped);
    EXPECT_EQ(dropped, 1) << "the one Dirt cell";
    EXPECT_EQ(read.count({-1, -1}), 0u) << "its column held nothing else";
    // "Wood#2" is number 5 in NAMES and 3 in the other list, so the cell goes from 5 << 2 | 1 = 21
    // to 3 << 2 | 1 = 13. The direction in the low two bits is carried over unchanged.
    EXPECT_EQ(read.at({-3, 7}).at(ColumnEdits::Key({-45, 80, 119})), Cell(3, 1));
    EXPECT_EQ(read.at({0, 0}).at(ColumnEdits::Key({1, 66, 2})), Cell(1, 2));

    // Writing in the new numbering keeps both numberings apart in the file.
    ASSERT_TRUE(f.Continue(other));
    ColumnEdits::Cells lamp = {{ColumnEdits::Key({0, 90, 0}), Cell(4)}};
    ASSERT_TRUE(f.WriteColumns({{{0, 0}, &lamp}}));
    // The first object is still open here, so this also shows that a finished write can be read
    // through a second connection.
    KeptWorldFile again(file, log);
    w = again.Load();
    ASSERT_TRUE(w);
    EXPECT_EQ(KeptWorldFile::Translate(*w, other, dropped).at({0, 0}), lamp);
    // Number 4 is Lamp in the newer list but Wood in NAMES. Reading the bare number would turn the
    // lamp into wood; going by name drops the cell, and the column with it.
    EXPECT_EQ(KeptWorldFile::Translate(*w, NAMES, dropped).count({0, 0}), 0u)
        << "a set without Lamp has nothing of that column";
}

TEST_F(KeptWorld, NoFileAndAForgottenWorldReadAsNone) {
    KeptWorldFile none(file, log);
    EXPECT_FALSE(none.Load());
    EXPECT_EQ(none.status(), Status::None);
    EXPECT_FALSE(fs::exists(file)) << "reading never makes the file";
    // The same path is used after a load that found nothing, which shows that such a load leaves
    // nothing behind that hinders a new world.
    Keep();
    {
        KeptWorldFile f(file, log);
        ASSERT_TRUE(f.Load());
        ASSERT_TRUE(f.Forget());
        EXPECT_FALSE(f.WriteColumns(Pointers(columns))) << "nothing is kept after forgetting";
    }
    KeptWorldFile f(file, log);
    // A forgotten world must look like one that never was: status None, nothing put aside and no
    // warning. Unreadable here would mean that forgetting had left a damaged file.
    EXPECT_FALSE(f.Load());
    EXPECT_EQ(f.status(), Status::None);
    EXPECT_TRUE(KeptAside(tmp.path()).empty());
    EXPECT_EQ(Warnings(log), 0);
}

// Each way a file can be damaged: kept aside byte for byte, one warning, and
// a new world can be kept in its place.
TEST_F(KeptWorld, ADamagedFileIsKeptAsideAndANewWorldStarts) {
    // With a fixed seed the generator gives the same sequence in each run, so a failing case can
    // be repeated under the number in its name.
    std::mt19937 rng(7);
    struct Damage {
        std::string what;
        std::function<void(std::string&)> change;
    };
    std::vector<Damage> cases = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"truncated to a page", [](std::string& b) { b.resize(4096); }},
        {"truncated mid-page", [](std::string& b) { b.resize(b.size() - 1000); }},
        {"not a database", [](std::string& b) { b = "these are not the bytes of a world\n"; }},
    };
    // Random bytes at random offsets: many draws, each must read as damage
    // or as exactly the world written (a byte in unused space).
    for (int i = 0; i < 40; ++i)
        cases.push_back({"random bytes " + std::to_string(i), [&rng](std::string& b) {
                             const int n = 1 + int(rng() % 8);
                             // An offset can come up twice and a new byte can equal the old one,
                             // so a draw may change less than n bytes or nothing. From C++17 on
                             // the right side is evaluated first: the value is drawn before the
                             // offset.
                             for (int k = 0; k < n; ++k) b[rng() % b.size()] = char(rng());
                         }});
    int damaged = 0;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // Files put aside by the case before must go too, or the count of exactly one further down
        // would fail.
        for (const auto& e : fs::directory_iterator(tmp.path())) fs::remove(e.path());
        Keep();
        std::string bytes = ReadBytes(file);
        // The truncating cases need a file longer than one 4096-byte page. On a shorter one,
        // resize(4096) would add bytes instead of cutting them off.
        ASSERT_GT(bytes.size(), 4096u);
        c.change(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        // A log for this case alone, so that its warning count starts at zero.
        Log quiet;
        quiet.SetEcho(false);
        KeptWorldFile f(file, quiet);
        std::optional<KeptWorldFile::World> w = f.Load();
        // Both outcomes are allowed, but nothing between them: a world that loads must equal the
        // one written and give no warning, and otherwise the file counts as damaged.
        if (w) {
            // Read whole: then it is the world written.
            int dropped = 0;
            EXPECT_EQ(KeptWorldFile::Translate(*w, NAMES, dropped), columns);
            ASSERT_TRUE(w->player);
            EXPECT_EQ(w->player->block, player.block);
            EXPECT_EQ(f.status(), Status::Kept);
            EXPECT_EQ(Warnings(quiet), 0);
            continue;
        }
        ++damaged;
        EXPECT_EQ(f.status(), Status::Unreadable);
        EXPECT_EQ(Warnings(quiet), 1);
        // The warning must name the file and stay on one line, whatever text the underlying error
        // brought with it.
        EXPECT_NE(quiet.ring().back().find(file.string()), std::string::npos);
        EXPECT_EQ(quiet.ring().back().find('\n'), std::string::npos) << quiet.ring().back();
        const std::vector<fs::path> aside = KeptAside(tmp.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        // The same object that met the damage now creates the new world at the same path, which is
        // free because the damaged file was moved away.
        EXPECT_TRUE(f.Create(3, NAMES));
        EXPECT_TRUE(f.WriteColumns(Pointers(columns)));
        KeptWorldFile fresh(file, quiet);
        std::optional<KeptWorldFile::World> again = fresh.Load();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->seed, 3u);
    }
    // The four fixed cases add at most 4, so passing needs at least one random change that was
    // found to be damage.
    EXPECT_GT(damaged, 4) << "random changes in used pages must be caught";
}

// These changes go through SQLite itself or the normal write path, so the file remains a
// well-formed database. The load has to find them by checking the stored values, not by waiting
// for a database error.
TEST_F(KeptWorld, AValueChangedInsideARowIsDamageNotAnotherWorld) {
    Keep();
    struct Case {
        const char* what;
        const char* sql;
    };
    // The new values look plausible taken alone: the zeroed blob keeps its length, column 5 was
    // free, and "Stone" is a known block name. Checks of type, length or known names would let
    // them pass.
    const Case cases[] = {
        {"seed", "UPDATE world SET seed = seed + 1"},
        {"cell", "UPDATE columns SET cells = zeroblob(length(cells)) WHERE cx = 0"},
        {"column moved", "UPDATE columns SET cx = 5 WHERE cx = -3"},
        {"block renamed", "UPDATE blocks SET name = 'Lamp' WHERE name = 'Stone'"},
        {"player", "UPDATE player SET block = 'Stone'"},
        {"cell above the top", nullptr},
    };
    const std::string original = ReadBytes(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(tmp.path())) fs::remove(e.path());
        if (c.sql) {
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before SQLite opens it.
            std::ofstream(file, std::ios::binary) << original;
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            // Closed before the load, so that the changed row is in place and no second connection
            // holds the file.
            sqlite3_close(db);
        } else {
            // Checksummed as written, but no edit can be that high.
            KeptWorldFile f(file, log);
            ASSERT_TRUE(f.Create(1, NAMES));
            ColumnEdits::Cells high = {
                {ColumnEdits::Key({0, KeptWorldFile::MAX_Y + 1, 0}), Cell(1)}};
            // The write takes the cell although it lies one above the highest allowed; the height
            // is checked when the world is loaded.
            ASSERT_TRUE(f.WriteColumns({{{0, 0}, &high}}));
        }
        KeptWorldFile f(file, log);
        EXPECT_FALSE(f.Load());
        EXPECT_EQ(f.status(), Status::Unreadable);
    }
}

TEST_F(KeptWorld, APipeOrAFolderIsNeverOpened) {
    const fs::path fifo = tmp / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = tmp / "folder";
    fs::create_directories(folder);
    // Neither is a regular file, so the status is Unusable rather than Unreadable: nothing is
    // moved aside and Create refuses as well. Load and Create together give one warning, not two.
    for (const fs::path& p : {fifo, folder}) {
        SCOPED_TRACE(p.string());
        Log quiet;
        quiet.SetEcho(false);
        KeptWorldFile f(p, quiet);
        EXPECT_FALSE(f.Load());  // a FIFO opened for reading would block here
        EXPECT_EQ(f.status(), Status::Unusable);
        EXPECT_FALSE(f.Create(1, NAMES));
        EXPECT_EQ(Warnings(quiet), 1);
        EXPECT_TRUE(KeptAside(tmp.path()).empty());
    }
}

TEST_F(KeptWorld, AFileThatCannotBeWrittenWarnsOnceAndKeepsNothing) {
    Keep();
    const fs::path dir = tmp / "locked";
    fs::create_directories(dir);
    const fs::path locked = dir / "world.sqlite";
    // Keep has closed the world by now, so the copy of the one file can be loaded as a whole
    // world.
    fs::copy_file(file, locked);
    Log quiet;
    quiet.SetEcho(false);
    KeptWorldFile f(locked, quiet);
    ASSERT_TRUE(f.Load());
    ASSERT_TRUE(f.Continue(NAMES));
    // Another program holds the write lock: every write fails, play goes on.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(locked.c_str(), &other), SQLITE_OK);
    // This succeeds while f is open, so Load and Continue must not leave a write transaction open.
    // Otherwise other programs would be locked out between writes.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(other, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(f.WriteColumns(Pointers(columns)));
    EXPECT_FALSE(f.writing());
    // The writer may wait a while for the lock but has to give up. The bound is loose, so a slow
    // machine does not fail the test.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(Warnings(quiet), 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the file takes writes again they go through.
    EXPECT_TRUE(f.WritePlayer(player));
    EXPECT_TRUE(f.writing());
}

// A file and folder the player may not write (as nobody when run as root,
// who writes anyway): the world is read and plays on, and the first write
// says once that nothing more is kept.
TEST_F(KeptWorld, AReadOnlyWorldIsContinuedUnsaved) {
    Keep();
    // When run as root the child works as another user, who must be able to enter the folder and
    // read the file but not write either.
    fs::permissions(file, fs::perms(0644));
    fs::permissions(tmp.path(), fs::perms(0755));
    // The owner would still have write permission, so it is taken from the file and from the
    // folder, where SQLite would create its companion files.
    if (getuid() != 0) {
        fs::permissions(file, fs::perms(0444));
        fs::permissions(tmp.path(), fs::perms(0555));
    }
    // The child reports what it saw as one string and the parent checks it, since a failed
    // expectation inside the child would not be recorded in this process.
    const std::string out = child_process::InChild([&] {
        Log quiet;
        quiet.SetEcho(false);
        KeptWorldFile f(file, quiet);
        std::optional<KeptWorldFile::World> w = f.Load();
        std::string seen = w ? "read " + std::to_string(w->columns.size()) : "none";
        seen += f.Continue(NAMES) ? " continued" : " unwritten";
        seen += f.WritePlayer(player) ? " stored" : " unstored";
        return seen + " warnings=" + std::to_string(Warnings(quiet));
    });
    // Restored before the checks: entries cannot be removed from a folder without write
    // permission, and the temporary folder has to be cleaned up.
    fs::permissions(tmp.path(), fs::perms(0755));
    fs::permissions(file, fs::perms(0644));
    // Continue succeeds although the file cannot be written. The lack of permission shows at the
    // first write, which fails and gives the one warning.
    EXPECT_EQ(out, "read 3 continued unstored warnings=1");
    EXPECT_TRUE(KeptAside(tmp.path()).empty());
}

// A child keeps writing one more column at a time and tells each commit;
// killed at a random moment, the file reads whole with every told column.
TEST_F(KeptWorld, EveryColumnWrittenBeforeASigkillReadsBack) {
    constexpr int KILL_SPREAD_MICROS = 30000;
    std::mt19937 rng(29);
    {
        KeptWorldFile f(file, log);
        ASSERT_TRUE(f.Create(77, NAMES));
    }
    // A column's cells follow from its number alone, so the parent can work out what the child
    // wrote. Number 7 gives block 3 at height 67 and block 2 with direction 3.
    auto cellsOf = [](int i) {
        return ColumnEdits::Cells{{ColumnEdits::Key({0, 60 + i % 100, 0}), Cell(1 + i % 5)},
                                  {ColumnEdits::Key({5, 70, 9}), Cell(2, i % 4)}};
    };
    for (int round = 0; round < 20; ++round) {
        int first = 0;
        {
            KeptWorldFile f(file, log);
            std::optional<KeptWorldFile::World> w = f.Load();
            ASSERT_TRUE(w) << "round " << round;
            // Columns are written in order from 0 without gaps, so their count is also the next
            // number. With 12 stored, 0 to 11 are there and the child goes on at 12.
            first = int(w->columns.size());
        }
        // The value first - 1 is the last column known to be stored when the round begins. In an
        // empty world that is -1, and a check up to it looks at no column.
        const child_process::Killed k = child_process::KillWhileWriting(
            rng, KILL_SPREAD_MICROS, first - 1, [&](const std::function<void(int)>& ack) {
                Log quiet;
                quiet.SetEcho(false);
                KeptWorldFile f(file, quiet);
                // _exit ends the child with a plain exit code, so the bySignal check in the parent
                // fails and an error in the child is not mistaken for the kill.
                if (!f.Load() || !f.Continue(NAMES)) _exit(1);
                for (int i = first;; ++i) {
                    const ColumnEdits::Cells cells = cellsOf(i);
                    if (!f.WriteColumns({{{i, -i}, &cells}})) _exit(1);
                    if (!f.WritePlayer({float(i), 70, 0, 0, 0, "Stone"})) _exit(1);
                    // Told only after both the column and the player are written. Telling earlier
                    // would promise a write that the kill could still prevent.
                    ack(i);
                }
            });
        ASSERT_TRUE(k.bySignal) << "round " << round;
        const int acked = k.acked;

        KeptWorldFile f(file, log);
        std::optional<KeptWorldFile::World> w = f.Load();
        ASSERT_TRUE(w) << "round " << round;
        EXPECT_EQ(w->seed, 77u);
        int dropped = 0;
        const Columns read = KeptWorldFile::Translate(*w, NAMES, dropped);
        // Columns beyond the told number are not checked: the kill may fall between a write and
        // its ack, so the file can hold more than was told.
        for (int k = 0; k <= acked; ++k) {
            auto it = read.find({k, -k});
            ASSERT_NE(it, read.end()) << "round " << round << " column " << k;
            ASSERT_EQ(it->second, cellsOf(k)) << "round " << round << " column " << k;
        }
        ASSERT_TRUE(w->player);
        // At least, not equal, for the same reason: the player may already stand at the next,
        // untold number.
        EXPECT_GE(w->player->x, float(acked));
    }
    EXPECT_TRUE(KeptAside(tmp.path()).empty());
    EXPECT_EQ(Warnings(log), 0);
}

}  // namespace

namespace {

// A child makes one new kept world after another, each in a file of its
// own; killed at random moments, every file there holds a whole world.
TEST_F(KeptWorld, AWorldKilledWhileBeingMadeIsWholeOrAbsent) {
    std::mt19937 rng(31);
    int made = 0;
    for (int round = 0; round < 20; ++round) {
        // A folder for each round, so the count below covers the worlds of this child alone.
        const fs::path dir = tmp / ("round" + std::to_string(round));
        fs::create_directories(dir);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log quiet;
            quiet.SetEcho(false);
            for (int i = 0;; ++i) {
                std::string name = "w";  // (gcc 12 warns falsely on "w" + to_string)
                name += std::to_string(i);
                KeptWorldFile f(dir / (name + ".sqlite"), quiet);
                // The seed is the number in the file name, which lets the parent tell that a file
                // holds its own world.
                if (!f.Create(uint64_t(i), NAMES)) _exit(1);
            }
        }
        // Waits from 20 ms to just under 120 ms, so that the kill falls at different points of the
        // making.
        std::this_thread::sleep_for(std::chrono::microseconds(20000 + rng() % 100000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        int worlds = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // Skips names with another ending, such as "w3.sqlite-wal". The length is tested first
            // because size() - 7 would wrap around for a shorter name.
            if (name.size() < 7 || name.substr(name.size() - 7) != ".sqlite") continue;
            KeptWorldFile f(e.path(), log);
            std::optional<KeptWorldFile::World> w = f.Load();
            // The world being made at the kill may be absent, but a file that has its final name
            // must load whole.
            ASSERT_TRUE(w) << "round " << round << " " << name;
            EXPECT_EQ("w" + std::to_string(w->seed) + ".sqlite", name);
            ++worlds;
        }
        made += worlds;
    }
    // Without this, a child that never finished a world would let the test pass with nothing
    // checked.
    EXPECT_GT(made, 0);
    EXPECT_EQ(Warnings(log), 0);
}

}  // namespace
