// The saved-key store under faults that are not the file's: read-only
// files and folders, a full disk, another program's lock, odd values, and
// damaged files that must be kept aside byte for byte.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "TempDir.h"
#include "services/Log.h"
#include "services/SavedKeys.h"

namespace fs = std::filesystem;

namespace {

// "k" and the number, appended: GCC 12 misreads "k" + std::to_string(i)
// inlined here as an overlapping copy (-Wrestrict).
std::string NumberedKey(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

using child_process::InChild;
using child_process::NOBODY;

// Binary mode, because the results are compared byte for byte.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lists the databases set aside in `dir`. Their -wal and -shm companions are left out so that one
// store counts once, and the list is sorted because directory order is unspecified.
std::vector<fs::path> KeptAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("saved-keys.sqlite.bad-", 0) == 0 &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

int CountWarnings(const Log& log, const std::string& mentions = "") {
    int n = 0;
    for (auto& line : log.ring())
        if (line.rfind("warning:", 0) == 0 && line.find(mentions) != std::string::npos) ++n;
    return n;
}

const char* ModeName(SavedKeys::Mode m) {
    switch (m) {
        case SavedKeys::Mode::Stored:
            return "stored";
        case SavedKeys::Mode::ReadOnly:
            return "read-only";
        case SavedKeys::Mode::Memory:
            return "memory";
    }
    return "?";
}

// What a fresh start in `dir` sees: the mode, the level, a store's effect
// and how many warnings the log got.
std::string StartAndStore(const fs::path& dir) {
    // Everything goes back as one string, since callers run this in a child process: the first
    // line is the summary they compare, the rest is the log for messages and searches.
    Log log;
    log.SetEcho(false);
    SavedKeys keys(dir, log);
    std::ostringstream out;
    out << ModeName(keys.mode()) << " level=" << keys.GetInt("Level", 1);
    keys.SetInt("Level", 9);
    keys.SetInt("Balls", 4);
    // Read back through the same object, so this shows the new values even when they are held in
    // memory and never reach the file.
    out << " after=" << keys.GetInt("Level") << "," << keys.GetInt("Balls")
        << " warnings=" << CountWarnings(log);
    for (auto& line : log.ring()) out << "\n" << line;
    return out.str();
}

// Root is not held back by permission bits, so a run as root hands the files to another user; any
// other user already owns what it made, and nothing is done.
void GiveTo(const fs::path& p, uid_t owner) {
    if (getuid() == 0) {
        ASSERT_EQ(chown(p.c_str(), owner, owner), 0) << p;
    }
}

// The members build on each other in this order: `dir` needs `tmp`, and `file` needs `dir`.
struct KeysFaults : ::testing::Test {
    TempDir tmp{"keys-faults"};
    fs::path dir = tmp / "data";
    fs::path file = dir / "saved-keys.sqlite";
    Log log;
    void SetUp() override {
        log.SetEcho(false);
        fs::create_directories(dir);
    }
    // A healthy store with progress in it, closed.
    void StoreProgress(int level = 7) {
        // The store closes at the end of this function. The 400 fillers spread it over several
        // pages, which the page damage case relies on. A failed ASSERT here leaves only this
        // helper, not the calling test.
        SavedKeys keys(dir, log);
        ASSERT_EQ(keys.mode(), SavedKeys::Mode::Stored);
        keys.SetInt("Level", level);
        for (int i = 0; i < 400; ++i) keys.SetInt("filler-" + std::to_string(i), i);
    }
    // Works on the file through a connection of its own, past SavedKeys.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
            << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }
};

}  // namespace

// Each case starts from an empty folder, damages a store, and then starts the game on it twice:
// the first start must set the file aside and begin anew, the second must find the new store
// healthy.
TEST_F(KeysFaults, DamagedStoresAreKeptAsideByteForByteAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<void(KeysFaults&)> damage;
    } cases[] = {
        {"not a database",
         [](KeysFaults& f) {
             std::ofstream(f.file, std::ios::binary)
                 << "this is not a database, just some bytes that a crash left behind ......";
         }},
        {"a damaged page",
         [](KeysFaults& f) {
             f.StoreProgress();
             std::fstream io(f.file, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(4096);  // the whole second page
             for (int i = 0; i < 4096; ++i) io.put(char(0x5a ^ i));
         }},
        {"a key index that lost rows",  // found by fuzzing: it passes quick_check
         [](KeysFaults& f) {
             // The index of `keys` then leads to an index with one row, so lookups by key miss
             // rows that the table still has. The old root pages are copied to a temporary table
             // first, because the first UPDATE changes what the second would otherwise read.
             f.StoreProgress();
             // Swap the key index with that of a one-row table.
             f.Sql(
                 "CREATE TABLE shadow (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                 "INSERT INTO shadow VALUES ('filler-1', 1);"
                 "CREATE TEMP TABLE roots AS SELECT name, rootpage FROM sqlite_master;"
                 "PRAGMA writable_schema = ON;"
                 "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM temp.roots"
                 "  WHERE name = 'sqlite_autoindex_shadow_1')"
                 "  WHERE name = 'sqlite_autoindex_keys_1';"
                 "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM temp.roots"
                 "  WHERE name = 'sqlite_autoindex_keys_1')"
                 "  WHERE name = 'sqlite_autoindex_shadow_1';");
         }},
        {"a damaged header",
         [](KeysFaults& f) {
             f.StoreProgress();
             std::fstream io(f.file, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(0);
             // Fifteen bytes, which alter just the version digit of SQLite's `SQLite format 3`
             // signature.
             io << "SQLite format 2";
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.damage(*this);
        // Read after the damage but before the store is opened, as opening moves the file away.
        const std::string before = ReadBytes(file);
        {
            SavedKeys keys(dir, log);
            EXPECT_EQ(keys.mode(), SavedKeys::Mode::Stored);
            // The default comes back, not the 7 that StoreProgress wrote, because the new store
            // starts empty.
            EXPECT_EQ(keys.GetInt("Level", 1), 1);
            keys.SetInt("Level", 2);
        }
        auto aside = KeptAside(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), before);
        EXPECT_NE(log.ring().back().find("kept as " + aside[0].string()), std::string::npos)
            << log.ring().back();
        // Opened after the first store has closed, so the 2 must come from disk, and no second
        // file may be set aside.
        SavedKeys reopened(dir, log);
        EXPECT_EQ(reopened.GetInt("Level"), 2);
        EXPECT_EQ(KeptAside(dir).size(), 1u);
    }
}

TEST_F(KeysFaults, StoresKeptAsideInOneSecondNeverReplaceEachOther) {
    // Names an earlier run might have left for this second and the next.
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    std::map<fs::path, std::string> expected;
    // The second name matters if the clock ticks over before the stores below are set aside;
    // either way the obvious name is taken.
    for (auto t : {now, now + 1}) {
        fs::path earlier = file;
        earlier += ".bad-" + std::to_string(t);
        std::ofstream(earlier) << "kept from before " << t;
        expected[earlier] = ReadBytes(earlier);
    }
    for (int i = 0; i < 3; ++i) {
        std::ofstream(file, std::ios::binary) << "garbage number " << i << " .................";
        std::string bytes = ReadBytes(file);
        SavedKeys keys(dir, log);
        EXPECT_EQ(keys.mode(), SavedKeys::Mode::Stored);
        auto aside = KeptAside(dir);
        ASSERT_EQ(aside.size(), expected.size() + 1);
        // The one path not yet known is this round's, so it is tied to this round's bytes. The
        // count grows from 2 to 3, 4 and 5.
        for (auto& p : aside)
            if (!expected.count(p)) expected[p] = bytes;
    }
    // Everything is read again at the end, so a file overwritten by a later round is noticed too.
    for (auto& [path, bytes] : expected) EXPECT_EQ(ReadBytes(path), bytes) << path;
}

TEST_F(KeysFaults, ReadOnlyFileOrFolderKeepsTheProgressAndWarnsOnce) {
    struct Case {
        const char* name;
        fs::perms dirPerms, filePerms;
        const char* mentions;
    } cases[] = {
        {"read-only file", fs::perms(0755), fs::perms(0444), "read-only"},
        {"read-only folder", fs::perms(0555), fs::perms(0644), "folder"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder without write permission could not be emptied.
        fs::permissions(dir, fs::perms(0755));
        fs::remove_all(dir);
        fs::create_directories(dir);
        StoreProgress();
        const std::string before = ReadBytes(file);
        GiveTo(dir, NOBODY);
        GiveTo(file, NOBODY);
        fs::permissions(file, c.filePerms);
        fs::permissions(dir, c.dirPerms);
        std::string seen = InChild([&] { return StartAndStore(dir); });
        // Opened up again so that the later start below can use the folder.
        fs::permissions(dir, fs::perms(0755));
        // The 7 comes from the file, while 9 and 4 live in memory only, as the unchanged bytes
        // below confirm. The start and both stores together give two warnings, not one for each
        // failed write.
        EXPECT_EQ(seen.substr(0, seen.find('\n')), "read-only level=7 after=9,4 warnings=2")
            << seen;
        EXPECT_NE(seen.find(c.mentions), std::string::npos) << seen;
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_TRUE(KeptAside(dir).empty());
        SavedKeys later(dir, log);
        EXPECT_EQ(later.GetInt("Level"), 7);
    }
}

TEST_F(KeysFaults, FullDiskAtStartLosesNothingAndLeavesNoEmptyStore) {
    // A file size limit of 0 makes writes fail as on a full disk. The signal must be ignored, or
    // the first such write would kill the process instead of returning an error. InChild gets this
    // as its setup step, so the test process keeps its own limits.
    auto fullDisk = [] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
    };
    GiveTo(dir, NOBODY);
    // First start: nothing can be created, nothing is left behind.
    std::string first = InChild([&] { return StartAndStore(dir); }, fullDisk);
    // With no file to read and none to be made, the level is the default 1 and the mode is memory,
    // not read-only.
    EXPECT_EQ(first.substr(0, first.find('\n')), "memory level=1 after=9,4 warnings=1") << first;
    // The message is evaluated only on failure, when the folder has an entry for the iterator to
    // point at.
    EXPECT_TRUE(fs::is_empty(dir)) << fs::directory_iterator(dir)->path();

    // With progress stored, a full disk shows it and keeps the file.
    StoreProgress();
    GiveTo(file, NOBODY);
    const std::string before = ReadBytes(file);
    std::string later = InChild([&] { return StartAndStore(dir); }, fullDisk);
    EXPECT_EQ(later.substr(0, later.find('\n')), "read-only level=7 after=9,4 warnings=2") << later;
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(KeptAside(dir).empty());

    // Space freed: the next start stores again.
    SavedKeys keys(dir, log);
    EXPECT_EQ(keys.mode(), SavedKeys::Mode::Stored);
    EXPECT_EQ(keys.GetInt("Level"), 7);
}

TEST_F(KeysFaults, AnotherProgramsLockIsWaitedForNeverTakenForDamage) {
    StoreProgress();
    Sql("PRAGMA journal_mode=DELETE");  // a lock that blocks readers too
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The change to 8 stays uncommitted until the thread below commits it, so reading 8 later
    // shows that the store waited for the lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE keys SET value = 8 WHERE key = 'Level'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Released while the game waits: the store opens as usual.
    std::thread release([&] {
        // Must stay shorter than the time SavedKeys waits for a lock, or the start below would not
        // end up as Stored.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    {
        SavedKeys keys(dir, log);
        // Joined before the checks, so the commit is done and `other` is back in one thread's
        // hands.
        release.join();
        EXPECT_EQ(keys.mode(), SavedKeys::Mode::Stored);
        EXPECT_EQ(keys.GetInt("Level"), 8);
    }
    // Held for good: the game goes on in memory and the file stays.
    Sql("PRAGMA journal_mode=DELETE");
    // The start above leaves the store in WAL mode, hence the switch back just before: only then
    // does this lock shut out readers as well.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE keys SET value = 9 WHERE key = 'Level'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        SavedKeys keys(dir, log);
        EXPECT_NE(keys.mode(), SavedKeys::Mode::Stored);
        keys.SetInt("Balls", 3);
        EXPECT_EQ(keys.GetInt("Balls"), 3);
        EXPECT_NE(log.ring().back().find("locked"), std::string::npos) << log.ring().back();
    }
    // The commit can succeed only if the game left the file in place; the 9 it writes is read back
    // below.
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK)
        << "the other program still owns its file";
    sqlite3_close(other);
    EXPECT_TRUE(KeptAside(dir).empty());
    SavedKeys keys(dir, log);
    EXPECT_EQ(keys.GetInt("Level"), 9);
}

TEST_F(KeysFaults, GameAndReportReadOddStoredValuesAlike) {
    StoreProgress();
    // SQLite keeps a value that does not convert to the column's type as it is, so reals, text and
    // blobs can sit among the integers.
    Sql("INSERT INTO keys VALUES ('huge', 1e20), ('tiny', -1e20), ('big', 9223372036854775807),"
        " ('low', -9223372036854775807), ('frac', 3.7), ('word', 'abc'), ('blob', x'00ff'),"
        " ('edge', 2147483647)");
    SavedKeys keys(dir, log);
    // Numbers are clamped to the range of int and lose their fraction: 1e20 becomes INT_MAX and
    // 3.7 becomes 3. Text and blobs count as not stored, so GetInt gives its default, -42.
    struct Case {
        const char* key;
        std::optional<int> value;
    } cases[] = {
        {"huge", INT_MAX}, {"tiny", INT_MIN},      {"big", INT_MAX},       {"low", INT_MIN},
        {"frac", 3},       {"word", std::nullopt}, {"blob", std::nullopt}, {"edge", INT_MAX},
    };
    auto all = keys.All();
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(keys.HasKey(c.key), c.value.has_value());
        EXPECT_EQ(keys.GetInt(c.key, -42), c.value.value_or(-42));
        // The count is asked first, because `all[...]` would add a missing key.
        EXPECT_EQ(all.count(c.key) ? std::optional<int>(all[c.key]) : std::nullopt, c.value);
    }
}

// Each round goes on where the last one stopped, on the same store, so it also checks that a store
// left by a kill opens normally and is not set aside as damaged.
TEST_F(KeysFaults, EveryKeyStoredBeforeASigkillReadsBack) {
    constexpr int KILL_SPREAD_MICROS = 40000;
    std::mt19937 rng(13);
    for (int round = 0; round < 8; ++round) {
        int first = 0;
        {
            SavedKeys keys(dir, log);
            // Without a stored `Last` this gives 0; after a round that stored up to 41 it gives
            // 42.
            first = keys.GetInt("Last", -1) + 1;
        }
        // Killed at a random moment once it is storing.
        const child_process::Killed k = child_process::KillWhileWriting(
            rng, KILL_SPREAD_MICROS, first - 1, [&](const std::function<void(int)>& ack) {
                Log quiet;
                quiet.SetEcho(false);
                SavedKeys keys(dir, quiet);
                for (int i = first;; ++i) {
                    // The order carries the test: the numbered key goes in first, then `Last`, and
                    // the number is acknowledged only after both calls return. An acknowledged
                    // number therefore promises both.
                    keys.SetInt(NumberedKey(i), i * 7);
                    keys.SetInt("Last", i);
                    ack(i);
                }
            });
        ASSERT_TRUE(k.bySignal) << "round " << round;
        // Taken out here because the loop below reuses the name `k`.
        const int acked = k.acked;

        SavedKeys keys(dir, log);
        EXPECT_EQ(keys.mode(), SavedKeys::Mode::Stored);
        // At least, not equal: a child killed between storing 120 and acknowledging it leaves
        // `Last` at 120 with 119 acknowledged.
        EXPECT_GE(keys.GetInt("Last", -1), acked) << "round " << round;
        // Starts from 0 rather than `first`, so keys from earlier rounds are checked again after
        // each kill.
        for (int k = 0; k <= acked; ++k)
            ASSERT_EQ(keys.GetInt(NumberedKey(k), -1), k * 7) << "round " << round;
    }
    EXPECT_TRUE(KeptAside(dir).empty());
}

namespace {

// Another program's write lock on the (WAL) store, taken and let go at will.
struct OtherWriter {
    sqlite3* db = nullptr;
    explicit OtherWriter(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~OtherWriter() { sqlite3_close(db); }
    // In WAL mode this keeps other writers out but lets readers in, so the game can still load its
    // progress. The UPDATE leaves the values as they are.
    bool Lock() {
        return sqlite3_exec(db, "BEGIN EXCLUSIVE; UPDATE keys SET value = value WHERE key = 'x'",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void Unlock() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
};

// The value in the file, read past the game's own cache.
std::optional<int> OnDisk(const fs::path& file, const std::string& key) {
    // A missing key and a file that cannot be opened or queried both give nullopt.
    sqlite3* db = nullptr;
    std::optional<int> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM keys WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
    }
    // Both calls accept null, and SQLite wants the handle closed even after a failed open, so
    // every path ends here.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

void WaitForRetry() {
    // A tenth over the interval, so that the retry is surely due.
    std::this_thread::sleep_for(std::chrono::duration<double>(SavedKeys::RETRY_SECONDS * 1.1));
}

}  // namespace

// A store another program holds at start: the game reads its progress at
// once, keeps what it stores in memory and writes it when the lock goes,
// at the next retry or else at exit.
TEST_F(KeysFaults, ChangesHeldByALockAtStartReachTheDisk) {
    struct Case {
        const char* name;
        bool retryBeforeExit;
    } cases[] = {{"written by a retry", true}, {"written at exit", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        StoreProgress();
        {
            // Stored and closed before the lock is taken, so the locked start has a 20 to read and
            // count up to 21.
            SavedKeys keys(dir, log);
            keys.SetInt("FirstTime", 20);
        }
        OtherWriter other(file);
        ASSERT_TRUE(other.Lock());
        {
            SavedKeys keys(dir, log);
            EXPECT_EQ(keys.GetInt("Level"), 7);
            keys.SetInt("FirstTime", keys.GetInt("FirstTime") + 1);
            keys.SetInt("Balls", 3);
            EXPECT_EQ(keys.GetInt("FirstTime"), 21);
            // One for each changed key, `FirstTime` and `Balls`.
            EXPECT_EQ(keys.pending(), 2u);
            // Let go in both cases while the store is still open. Without the retry, only the
            // closing of `keys` at the end of this block can write the changes.
            other.Unlock();
            if (c.retryBeforeExit) {
                WaitForRetry();
                keys.Retry();
                EXPECT_EQ(keys.pending(), 0u);
                EXPECT_EQ(OnDisk(file, "FirstTime"), 21);
            }
        }
        EXPECT_EQ(OnDisk(file, "FirstTime"), 21);
        EXPECT_EQ(OnDisk(file, "Balls"), 3);
    }
}

// A store that fails and a later one of the same key that goes through: the
// game and the file both have the later value, and the first is not lost
// when the later store is of another key.
TEST_F(KeysFaults, AFailedThenAGoodStoreLeavesTheNewValueInMemoryAndOnDisk) {
    StoreProgress();
    OtherWriter other(file);
    // Opened before the lock is taken, so the start is a normal one and only the stores that
    // follow fail.
    SavedKeys keys(dir, log);
    ASSERT_TRUE(other.Lock());
    keys.SetInt("Level", 8);
    keys.SetInt("Coins", 5);
    other.Unlock();
    WaitForRetry();
    // The 8 is still waiting when 9 is stored. It must be dropped, not written afterwards, or the
    // file would fall back to the older value.
    keys.SetInt("Level", 9);
    keys.Retry();
    EXPECT_EQ(keys.GetInt("Level"), 9);
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(OnDisk(file, "Level"), 9);
    EXPECT_EQ(OnDisk(file, "Coins"), 5);
    // With nothing left waiting, a store must reach the file at once, without a Retry.
    keys.SetInt("Level", 10);
    EXPECT_EQ(keys.GetInt("Level"), 10);
    EXPECT_EQ(OnDisk(file, "Level"), 10);
}

// A nearly full disk (a file size limit stands in for it): the write-ahead
// log stays small, so thousands of stores go through; a disk that fills up
// holds the changes, which reach the file once it has room again.
TEST_F(KeysFaults, ANearlyFullDiskKeepsTakingStoresAndAFullOneCatchesUp) {
    // The limit applies to each file, not to their sum: neither the database nor its log may pass
    // 160 KiB. The log is held to 96 KiB, so it cannot simply grow with the 2000 stores.
    constexpr rlim_t NEARLY_FULL_BYTES = 160 << 10, FULL_BYTES = 4 << 10;
    constexpr int STORES = 2000, KEYS = 50;
    constexpr uintmax_t MAX_LOG_BYTES = 96 << 10;
    StoreProgress();
    GiveTo(dir, NOBODY);
    for (auto& e : fs::directory_iterator(dir)) GiveTo(e.path(), NOBODY);
    // Lowers only the soft limit and keeps the hard one, so the child can raise it again without
    // privileges. The full disk test above sets both and has no need to go back.
    auto limit = [](rlim_t bytes) {
        rlimit r{};
        getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    };
    std::string seen = InChild(
        [&] {
            Log quiet;
            quiet.SetEcho(false);
            SavedKeys keys(dir, quiet);
            std::ostringstream out;
            // Each key is written 40 times; the last pass runs from 1950 to 1999, so k49 ends at
            // 1999.
            for (int i = 0; i < STORES; ++i) keys.SetInt(NumberedKey(i % KEYS), i);
            std::error_code ec;
            // If the log is missing, this overload returns the largest possible value, which shows
            // up in the summary as too large.
            const auto logBytes = fs::file_size(fs::path(file.string() + "-wal"), ec);
            out << "nearly full: pending=" << keys.pending()
                << (logBytes <= MAX_LOG_BYTES ? "" : " log=" + std::to_string(logBytes));
            limit(FULL_BYTES);
            // Two different keys are held, hence the pending count of 2 expected below.
            keys.SetInt("Level", 30);
            keys.SetInt("k0", -1);
            out << "; full: pending=" << keys.pending();
            limit(RLIM_INFINITY);
            WaitForRetry();
            keys.Retry();
            out << "; freed: pending=" << keys.pending();
            limit(FULL_BYTES);
            keys.SetInt("Level", 31);  // held until exit
            // Lifted before the return, because `keys` is destroyed on leaving the lambda and
            // writes the held 31 then.
            limit(RLIM_INFINITY);
            return out.str();
        },
        [&] {
            signal(SIGXFSZ, SIG_IGN);
            limit(NEARLY_FULL_BYTES);
        });
    EXPECT_EQ(seen, "nearly full: pending=0; full: pending=2; freed: pending=0");
    // 31 rather than 30 shows that the change held until exit was written.
    EXPECT_EQ(OnDisk(file, "Level"), 31);
    EXPECT_EQ(OnDisk(file, "k0"), -1);
    EXPECT_EQ(OnDisk(file, NumberedKey(KEYS - 1)), STORES - 1);
    EXPECT_TRUE(KeptAside(dir).empty());
}
