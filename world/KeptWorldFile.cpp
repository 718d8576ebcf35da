/*
 * Stores one kept world in an SQLite file and reads it back, checking structure, checksums and
 * ranges before handing anything over. Load reads through Read, and either accepts the result,
 * moves a damaged file aside or leaves an unreadable one alone. Translate turns the file's block
 * numbers into the current set's, while MapNames fills toFile_ for the opposite direction. Create
 * or Continue must therefore succeed before WriteColumns can number blocks correctly. Writers
 * share one connection, db_, and work only while status_ is Kept; their failures meet in Fail,
 * which logs at most one warning and lets play go on.
 */
#include "world/KeptWorldFile.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <system_error>

#include "services/Log.h"
#include "services/StoreFiles.h"

namespace fs = std::filesystem;

namespace {
// Read treats any other number as damage, so raising this makes Load move existing files aside
// unless Read learns the old format too.
constexpr int FORMAT = 1;
constexpr int BUSY_TIMEOUT_MS = 2000;
constexpr size_t CELL_BYTES = 6;  // key (4) and packed cell (2), little-endian
constexpr const char* SIDE_SUFFIXES[] = {"-wal", "-shm"};
// Columns whose cells keep their world x and z within int.
constexpr int64_t MAX_COLUMN = INT32_MAX >> CHUNK_BITS;
constexpr float MAX_PITCH = 90.0f;

// CHECK (id = 1) holds world and player to one row each, and the (cx, cz) key is what the upsert
// in WriteColumns conflicts on.
constexpr const char* SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS world (id INTEGER PRIMARY KEY CHECK (id = 1), "
    "format INTEGER NOT NULL, seed INTEGER NOT NULL, sum INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS player (id INTEGER PRIMARY KEY CHECK (id = 1), "
    "pose BLOB NOT NULL, block TEXT NOT NULL, sum INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS blocks (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
    "sum INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS columns (cx INTEGER NOT NULL, cz INTEGER NOT NULL, "
    "cells BLOB NOT NULL, sum INTEGER NOT NULL, PRIMARY KEY (cx, cz)) WITHOUT ROWID",
};

// FNV-1a, 64 bits, over a row's fields.
class Sum {
public:
    // The multiplication wraps modulo 2^64, which is defined for unsigned values and part of the
    // hash.
    Sum& Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
        return *this;
    }
    // Always feeds eight bytes, lowest first, so the sum does not depend on the machine's byte
    // order. Narrower integers must be widened the same way when writing and when checking.
    Sum& Add(int64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = (uint64_t(v) >> (8 * i)) & 0xff;
        return Add(b, sizeof b);
    }
    // The length goes in first, so neighbouring fields cannot trade bytes unnoticed: "ab" then "c"
    // hashes other bytes than "a" then "bc".
    Sum& Add(const std::string& s) { return Add(int64_t(s.size())).Add(s.data(), s.size()); }
    // SQLite integers are signed 64-bit, so a sum with its top bit set is stored as a negative
    // number and compared in that form.
    int64_t value() const { return int64_t(h_); }

private:
    uint64_t h_ = 1469598103934665603ull;
};

// One prepared statement, bound by position, finalized on every path.
class Statement {
public:
    // A failed prepare leaves the statement null. Callers test it before binding, and the reason
    // is still in the connection's error state.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return st_ != nullptr; }
    sqlite3_stmt* get() const { return st_; }
    // Parameters count from 1, while the column readers below count from 0.
    Statement& Bind(int i, int64_t v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may be a temporary that dies
    // before the step.
    Statement& Bind(int i, const std::string& text) {
        sqlite3_bind_text(st_, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int i, const std::string& bytes) {
        sqlite3_bind_blob(st_, i, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int Step() { return st_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    // For statements that return no rows: only SQLITE_DONE counts as success. The reset is what
    // allows the next Bind, since SQLite refuses to bind a statement that has been stepped and not
    // reset; this lets one statement serve a whole loop.
    bool Run() {
        const int rc = Step();
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        return rc == SQLITE_DONE;
    }
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both read as an
    // empty string. The size is asked for after the pointer, once any conversion is done.
    std::string Blob(int column) const {
        const void* p = sqlite3_column_blob(st_, column);
        return p ? std::string(static_cast<const char*>(p),
                               size_t(sqlite3_column_bytes(st_, column)))
                 : std::string();
    }
    std::string Text(int column) const {
        const unsigned char* p = sqlite3_column_text(st_, column);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               size_t(sqlite3_column_bytes(st_, column)))
                 : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(st_, column); }
    // A column declared INTEGER can still hold text or a blob in SQLite, so the declared type
    // proves nothing about a stored value.
    bool IsInt(int column) const { return sqlite3_column_type(st_, column) == SQLITE_INTEGER; }

private:
    sqlite3_stmt* st_ = nullptr;
};

// Appends the lowest byte first: 0x01020304 becomes 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}
// Does no bounds check: the caller must know that four bytes exist from `at` on. Read checks blob
// sizes before it decodes.
uint32_t GetU32(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + i])) << (8 * i);
    return v;
}

// The place as three doubles, then yaw and pitch as floats. Files from before
// the doubles hold five floats (FLOAT_POSE), read as ever.
constexpr size_t FLOAT_POSE = 5 * sizeof(float);
// 32 bytes against the 20 of FLOAT_POSE; the length alone tells Read which layout a row has.
constexpr size_t POSE = 3 * sizeof(double) + 2 * sizeof(float);

// Writes x, y, z, yaw, pitch in the order Read decodes them. Each double goes out as its low half,
// then its high half, copied bit for bit so that nothing is rounded.
std::string PoseBytes(const KeptWorldFile::Player& p) {
    std::string out;
    for (double d : {p.x, p.y, p.z}) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        PutU32(out, uint32_t(bits));
        PutU32(out, uint32_t(bits >> 32));
    }
    for (float f : {p.yaw, p.pitch}) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        PutU32(out, bits);
    }
    return out;
}

// `path` as a read-only SQLite URI; only the characters a URI path cannot
// hold as they are are escaped.
std::string ImmutableUri(const fs::path& path) {
    // A '#' (0x23) becomes "%23"; left bare, '?' or '#' would end the path early and '%' would
    // start an escape. With immutable=1 SQLite takes the file as unchanging and uses neither locks
    // nor the log beside it.
    std::string out = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[(unsigned char)c >> 4];
            out += hex[c & 15];
        } else {
            out += c;
        }
    }
    return out + "?immutable=1";
}

using store_files::BusyTimeoutMs;
using store_files::Exists;
using store_files::IsDamage;
using store_files::WithSuffix;
}  // namespace

// Touches no file; that begins with Load or Create. The log is held by reference and must outlive
// this object.
KeptWorldFile::KeptWorldFile(fs::path file, Log& log) : file_(std::move(file)), log_(log) {}

KeptWorldFile::~KeptWorldFile() { Close(); }

// May be called repeatedly. Clearing db_ matters because Open takes a non-null handle to mean
// there is nothing left to open.
void KeptWorldFile::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool KeptWorldFile::Exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// An open connection is kept whatever `path` says, so switching files needs a Close first, as
// Create does. A path that does not exist passes the type check and is left to SQLite to create or
// refuse.
bool KeptWorldFile::Open(const fs::path& path, bool create, bool checkOnly) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        status_ = Status::Unusable;
        if (!warned_) log_.Warning("kept world: " + path.string() + " is not a regular file");
        warned_ = true;
        return false;
    }
    if (checkOnly || db_) return true;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails; Fail reads the message from
        // it, so Close comes after.
        Fail("cannot open");
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, BusyTimeoutMs(BUSY_TIMEOUT_MS));
    return true;
}

bool KeptWorldFile::StartWriting() {
    // WAL: a kill in the middle of a write leaves the last transaction whole
    // or absent. NORMAL sync survives any crash of the game; only a power cut
    // may lose the last moments.
    if (Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL")) return true;
    return Fail("journal");
}

// Always returns false, so callers can return it directly. SQLite's own message wins over `what`
// while a connection exists, which is why callers run ROLLBACK or Close only afterwards. The
// failing state lasts until a later WriteColumns or WritePlayer succeeds.
bool KeptWorldFile::Fail(const std::string& what) {
    failing_ = true;
    if (!warned_)
        log_.Warning("kept world: cannot write " + file_.string() + " (" +
                     (db_ ? std::string(sqlite3_errmsg(db_)) : what) + "); play goes on unsaved");
    warned_ = true;
    return false;
}

// Ends with status Unreadable when the file was moved, or Unusable when it could not be. The
// connection is closed first so that SQLite is finished with the files before their names change.
void KeptWorldFile::MoveAside(const std::string& why) {
    Close();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const fs::path base = WithSuffix(file_, ".bad-" + std::to_string(stamp));
    fs::path aside = base;
    // With a stamp of 100 the names tried are ".bad-100", ".bad-100-2", ".bad-100-3" and so on. A
    // name with a stray log beside it is passed over too, since SQLite would pair that log with
    // the moved file.
    for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")); ++n) {
        std::string suffix = "-";
        suffix += std::to_string(n);  // (gcc 12 warns falsely on "-" + to_string)
        aside = WithSuffix(base, suffix);
    }
    std::error_code ec;
    // A hard link never replaces a name taken meanwhile.
    if (::link(file_.c_str(), aside.c_str()) == 0)
        fs::remove(file_, ec);
    else
        fs::rename(file_, aside, ec);
    if (ec) {
        status_ = Status::Unusable;
        log_.Warning("kept world: " + file_.string() + " could not be read (" + why +
                     ") nor moved aside (" + ec.message() + "); it is left as it is");
        warned_ = true;
        return;
    }
    // The log may hold transactions not yet in the main file, so it moves along under the matching
    // name. Left behind, it would sit beside the next world's file.
    for (const char* s : SIDE_SUFFIXES)
        if (Exists(WithSuffix(file_, s)))
            fs::rename(WithSuffix(file_, s), WithSuffix(aside, s), ec);
    status_ = Status::Unreadable;
    log_.Warning("kept world: " + file_.string() + " could not be read (" + why + "); kept as " +
                 aside.string() + ", a new world starts");
}

std::optional<KeptWorldFile::World> KeptWorldFile::Load() {
    columnsStored_ = 0;
    if (!Exists(file_)) {
        status_ = Status::None;
        return std::nullopt;
    }
    // Open has already warned about a refusal, so nothing is added here.
    if (!Open(file_, false, false)) return std::nullopt;
    std::string problem;
    // SQLite accepts a zero-byte file as a valid empty database, so it is caught here and gets a
    // clear reason in the log.
    if (std::error_code ec; fs::file_size(file_, ec) == 0 && !ec) {
        MoveAside("an empty file");
        return std::nullopt;
    }
    int code = SQLITE_OK;
    std::optional<World> world = Read(problem, code);
    // Damage would read the same a second time, and a locked file may be changing under its
    // writer, which an immutable read must not ignore. Neither is retried.
    if (!problem.empty() && !IsDamage(code) && code != SQLITE_BUSY) {
        // A file or folder that cannot be written is read as it stands; its
        // world plays on, unsaved (the first write says so).
        Close();
        // Without write access SQLite cannot open the log beside a WAL file;
        // the file as it stands is what there is to read.
        if (sqlite3_open_v2(ImmutableUri(file_).c_str(), &db_,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            // Read sets the problem only when it fails, so the first attempt's text must go or a
            // good second read would count as failed.
            problem.clear();
            world = Read(problem, code);
        }
    }
    for (char& c : problem)
        if (c == '\n') c = ' ';  // SQLite's reports run over lines
    if (!problem.empty()) {
        if (IsDamage(code)) {
            MoveAside(problem);
        } else {
            // Not the file's fault (locked, unreadable): left as it is.
            status_ = Status::Unusable;
            log_.Warning("kept world: cannot read " + file_.string() + " (" + problem +
                         "); a new world starts");
            warned_ = true;
            Close();
        }
        return std::nullopt;
    }
    // No world and no problem means a forgotten one: a sound file with empty tables.
    status_ = world ? Status::Kept : Status::None;
    if (world) columnsStored_ = int(world->columns.size());
    // The result is not needed: on failure the world is still returned, and writing() turns false
    // through Fail.
    StartWriting();
    return world;
}

// Has three outcomes: a world; nothing with `problem` set; or nothing with `problem` empty, for a
// forgotten world. Failed SQLite calls report SQLite's code, while bad content reports
// SQLITE_CORRUPT, and Load picks between moving the file and leaving it by that code.
std::optional<KeptWorldFile::World> KeptWorldFile::Read(std::string& problem, int& code) {
    auto sqlFailed = [&] {
        problem = sqlite3_errmsg(db_);
        // Keeps the primary code and drops the extended part: SQLITE_IOERR_READ, 266, becomes 10,
        // SQLITE_IOERR.
        code = sqlite3_errcode(db_) & 0xff;
        return std::nullopt;
    };
    std::string check;
    if (sqlite3_exec(
            db_, "PRAGMA integrity_check(1)",
            [](void* out, int, char** vals, char**) {
                auto& text = *static_cast<std::string*>(out);
                // A sound database gives the single row "ok". Otherwise the first report is kept,
                // and `text` staying empty means no problem was found.
                if ((!vals[0] || std::strcmp(vals[0], "ok") != 0) && text.empty())
                    text = vals[0] ? vals[0] : "?";
                return 0;
            },
            &check, nullptr) != SQLITE_OK)
        return sqlFailed();
    if (!check.empty()) {
        problem = "integrity_check: " + check;
        code = SQLITE_CORRUPT;
        return std::nullopt;
    }
    // What the file holds is not a kept world: damage.
    auto bad = [&](const std::string& what) {
        problem = what;
        code = SQLITE_CORRUPT;
        return std::nullopt;
    };

    World w;
    {
        Statement st(db_, "SELECT format, seed, sum FROM world WHERE id = 1");
        // SQLITE_ERROR here means the SQL does not fit the file, such as a missing table or
        // column, so it is not a kept world. Other codes, such as a lock or an I/O error, say
        // nothing against the content.
        if (!st && (sqlite3_errcode(db_) & 0xff) != SQLITE_ERROR) return sqlFailed();
        if (!st) return bad("not a kept world (" + std::string(sqlite3_errmsg(db_)) + ")");
        const int rc = st.Step();
        if (rc == SQLITE_DONE) {
            // A world forgotten: every table there, all of them empty.
            Statement any(db_,
                          "SELECT (SELECT count(*) FROM columns) + (SELECT count(*) FROM "
                          "player) + (SELECT count(*) FROM blocks)");
            if (!any || any.Step() != SQLITE_ROW) return sqlFailed();
            if (any.Int(0) != 0) return bad("rows without a world");
            return std::nullopt;
        }
        if (rc != SQLITE_ROW) return sqlFailed();
        if (!st.IsInt(0) || !st.IsInt(1) || !st.IsInt(2))
            return bad("world row of the wrong types");
        if (st.Int(0) != FORMAT) return bad("format " + std::to_string(st.Int(0)));
        // The seed's bits pass through SQLite's signed integer unchanged: a seed of 2^64 - 1 is
        // stored as -1 and comes back whole.
        w.seed = uint64_t(st.Int(1));
        if (Sum().Add(st.Int(0)).Add(st.Int(1)).value() != st.Int(2)) return bad("world checksum");
    }
    {
        Statement st(db_, "SELECT id, name, sum FROM blocks ORDER BY id");
        if (!st) return sqlFailed();
        // Air takes index 0 and has no row, so file numbers index this vector directly.
        w.blocks.push_back("");
        int rc;
        while ((rc = st.Step()) == SQLITE_ROW) {
            const std::string name = st.Text(1);
            // Ids must run 1, 2, 3 without gaps: with ids 1, 2, 4 the third row finds size 3 and
            // fails. MapNames relies on this when it derives the next id from the count.
            if (st.Int(0) != int64_t(w.blocks.size()) || name.empty())
                return bad("block numbering");
            if (Sum().Add(st.Int(0)).Add(name).value() != st.Int(2)) return bad("block checksum");
            w.blocks.push_back(name);
        }
        if (rc != SQLITE_DONE) return sqlFailed();
        // A packed cell has 16 bits, two of them below the block number, which leaves 14 bits for
        // the block.
        if (w.blocks.size() > (1u << 14)) return bad("too many blocks");
    }
    {
        Statement st(db_, "SELECT pose, block, sum FROM player WHERE id = 1");
        if (!st) return sqlFailed();
        const int rc = st.Step();
        // A missing player row is no damage; the world then has no player.
        if (rc == SQLITE_ROW) {
            const std::string pose = st.Blob(0), block = st.Text(1);
            if (pose.size() != POSE && pose.size() != FLOAT_POSE) return bad("player pose size");
            if (Sum().Add(pose).Add(block).value() != st.Int(2)) return bad("player checksum");
            double f[5];
            const bool doubles = pose.size() == POSE;
            for (size_t i = 0, at = 0; i < 5; ++i) {
                if (doubles && i < 3) {
                    const uint64_t bits = GetU32(pose, at) | uint64_t(GetU32(pose, at + 4)) << 32;
                    std::memcpy(&f[i], &bits, sizeof bits);
                    at += 8;
                } else {
                    const uint32_t bits = GetU32(pose, at);
                    float v;
                    std::memcpy(&v, &bits, sizeof bits);
                    f[i] = v;
                    at += 4;
                }
                // Checked before the range test, because comparisons with NaN are false and would
                // let it through.
                if (!std::isfinite(f[i])) return bad("player pose not finite");
            }
            const double reach = double(MAX_COLUMN) * CHUNK_SIZE;
            if (std::abs(f[0]) > reach || std::abs(f[2]) > reach || f[1] < -reach ||
                f[1] > double(MAX_Y) || std::abs(f[4]) > MAX_PITCH)
                return bad("player pose out of range");
            w.player = Player{f[0], f[1], f[2], float(f[3]), float(f[4]), block};
        } else if (rc != SQLITE_DONE) {
            return sqlFailed();
        }
    }
    {
        Statement st(db_, "SELECT cx, cz, cells, sum FROM columns");
        if (!st) return sqlFailed();
        int rc;
        while ((rc = st.Step()) == SQLITE_ROW) {
            const int64_t cx = st.Int(0), cz = st.Int(1);
            const std::string cells = st.Blob(2);
            if (!st.IsInt(0) || !st.IsInt(1) || std::abs(cx) > MAX_COLUMN ||
                std::abs(cz) > MAX_COLUMN)
                return bad("column out of range");
            // The coordinates are part of the sum, so cells that ended up under another column's
            // key are noticed.
            if (Sum().Add(cx).Add(cz).Add(cells).value() != st.Int(3))
                return bad("checksum of column " + std::to_string(cx) + "," + std::to_string(cz));
            // WriteColumns deletes a column without cells, so an empty blob is never a normal row.
            if (cells.empty() || cells.size() % CELL_BYTES != 0) return bad("column cells size");
            ColumnEdits::Cells& out = w.columns[{int(cx), int(cz)}];
            for (size_t at = 0; at < cells.size(); at += CELL_BYTES) {
                const uint32_t key = GetU32(cells, at);
                const uint16_t packed =
                    uint16_t(uint8_t(cells[at + 4]) | uint16_t(uint8_t(cells[at + 5])) << 8);
                // The bits above the two CHUNK_BITS fields are the cell's y.
                if (int64_t(key >> (2 * CHUNK_BITS)) > MAX_Y) return bad("cell above the top");
                if ((packed >> 2) >= w.blocks.size()) return bad("cell of an unknown block");
                out.emplace_hint(out.end(), key, packed);
            }
            // A repeated key is not inserted again, so the map ends up smaller than the blob: 12
            // bytes holding the same key twice give one cell instead of two.
            if (out.size() != cells.size() / CELL_BYTES) return bad("a cell stored twice");
        }
        // Any code but SQLITE_DONE means the rows broke off early; accepting them would pass a
        // partial world off as whole.
        if (rc != SQLITE_DONE) return sqlFailed();
    }
    return w;
}

// Needs a world as Read builds it: blocks[0] present and every packed block number below
// blocks.size(), since neither is checked here.
std::map<std::pair<int, int>, ColumnEdits::Cells> KeptWorldFile::Translate(
    const World& world, const std::vector<std::string>& names, int& dropped) {
    std::map<std::string, uint16_t> index;
    for (size_t i = 1; i < names.size(); ++i) index.emplace(names[i], uint16_t(i));
    // -1 marks a block the current set lacks. If the file has stone as 1 and the set has it as 2,
    // a packed 6 (block 1, low bits 2) becomes 2 << 2 | 2 = 10.
    std::vector<int> toSet(world.blocks.size(), -1);
    toSet[0] = 0;
    for (size_t i = 1; i < world.blocks.size(); ++i)
        if (auto it = index.find(world.blocks[i]); it != index.end()) toSet[i] = it->second;
    dropped = 0;
    std::map<std::pair<int, int>, ColumnEdits::Cells> out;
    for (const auto& [column, cells] : world.columns) {
        ColumnEdits::Cells& to = out[column];
        for (const auto& [key, packed] : cells) {
            const int block = toSet[packed >> 2];
            if (block < 0) {
                ++dropped;
                continue;
            }
            to.emplace_hint(to.end(), key, uint16_t(block << 2 | (packed & 3)));
        }
        // A column whose cells were all dropped goes too, so the result holds no empty columns.
        if (to.empty()) out.erase(column);
    }
    return out;
}

// Runs inside the caller's transaction, so a failure takes back the names already added. Names the
// current set lacks keep their rows, because stored columns may still use those numbers.
bool KeptWorldFile::MapNames(const std::vector<std::string>& names) {
    // The file's numbers for names it knows; new names get the next ones.
    std::map<std::string, uint16_t> known;
    {
        Statement st(db_, "SELECT id, name FROM blocks");
        if (!st) return false;
        while (st.Step() == SQLITE_ROW) known.emplace(st.Text(1), uint16_t(st.Int(0)));
    }
    Statement add(db_, "INSERT INTO blocks (id, name, sum) VALUES (?1, ?2, ?3)");
    if (!add) return false;
    toFile_.assign(names.size(), 0);
    for (size_t i = 1; i < names.size(); ++i) {
        auto it = known.find(names[i]);
        if (it == known.end()) {
            // Ids are dense from 1, so with three known names the next is 4. A gap would make Read
            // reject the file.
            const int64_t id = int64_t(known.size()) + 1;
            if (!add.Bind(1, id)
                     .Bind(2, names[i])
                     .Bind(3, Sum().Add(id).Add(names[i]).value())
                     .Run())
                return false;
            // Recording the new name at once gives a repeat later in `names` the same id instead
            // of a second row.
            it = known.emplace(names[i], uint16_t(id)).first;
        }
        toFile_[i] = it->second;
    }
    return true;
}

bool KeptWorldFile::Create(uint64_t seed, const std::vector<std::string>& names) {
    // Made whole beside the file, then renamed over it: a kill at any moment
    // leaves the old file or the new world, never an empty or half-made one.
    Close();
    const fs::path fresh = WithSuffix(file_, ".new");
    std::error_code ec;
    // Clears what an interrupted Create may have left, including a log that SQLite would otherwise
    // replay into the fresh file.
    for (const char* s : {"", "-wal", "-shm"}) fs::remove(WithSuffix(fresh, s), ec);
    // The first Open only refuses a target that is not a regular file, before anything is built;
    // the second opens the fresh one.
    if (!Open(file_, false, true) || !Open(fresh, true, false) || !StartWriting()) {
        Close();
        return false;
    }
    bool ok = Exec("BEGIN IMMEDIATE");
    for (const char* sql : SCHEMA) ok = ok && Exec(sql);
    // The block ends the statement's life before Close. With a statement still open,
    // sqlite3_close_v2 would put off the real close, and the log might not be folded in before the
    // rename.
    if (ok) {
        Statement st(db_, "INSERT INTO world (id, format, seed, sum) VALUES (1, ?1, ?2, ?3)");
        ok = st && st.Bind(1, FORMAT)
                       .Bind(2, int64_t(seed))
                       .Bind(3, Sum().Add(int64_t(FORMAT)).Add(int64_t(seed)).value())
                       .Run();
    }
    ok = ok && MapNames(names) && Exec("COMMIT");
    if (!ok) {
        Fail("create");
        Close();
        fs::remove(fresh, ec);
        return false;
    }
    Close();  // the log goes into the file
    // The old world's log must not be replayed into the new one.
    for (const char* s : SIDE_SUFFIXES) fs::remove(WithSuffix(file_, s), ec);
    fs::rename(fresh, file_, ec);
    // The connection is opened again under the final name. Open and StartWriting report their own
    // failures, so only a failed rename goes to Fail here.
    if (ec || !Open(file_, false, false) || !StartWriting()) return ec ? Fail(ec.message()) : false;
    status_ = Status::Kept;
    columnsStored_ = 0;
    return true;
}

// Needs a Load that ended in Kept. It fills toFile_, so it must come before the first WriteColumns
// on a loaded world.
bool KeptWorldFile::Continue(const std::vector<std::string>& names) {
    if (!db_ || status_ != Status::Kept) return false;
    if (!Exec("BEGIN IMMEDIATE")) return Fail("begin");
    if (!MapNames(names) || !Exec("COMMIT")) {
        Fail("blocks");
        Exec("ROLLBACK");
        return false;
    }
    return true;
}

// All columns are stored or none: the first failure ends the loop and rolls back. A null cells
// pointer counts as no cells and deletes the row.
bool KeptWorldFile::WriteColumns(
    const std::vector<std::pair<std::pair<int, int>, const ColumnEdits::Cells*>>& columns) {
    if (!db_ || status_ != Status::Kept) return false;
    if (!Exec("BEGIN IMMEDIATE")) return Fail("begin");
    Statement put(db_,
                  "INSERT INTO columns (cx, cz, cells, sum) VALUES (?1, ?2, ?3, ?4) "
                  "ON CONFLICT(cx, cz) DO UPDATE SET cells = excluded.cells, sum = excluded.sum");
    Statement drop(db_, "DELETE FROM columns WHERE cx = ?1 AND cz = ?2");
    bool ok = put && drop;
    for (const auto& [column, cells] : columns) {
        if (!ok) break;
        const auto [cx, cz] = column;
        if (!cells || cells->empty()) {
            ok = drop.Bind(1, cx).Bind(2, cz).Run();
            continue;
        }
        std::string bytes;
        bytes.reserve(cells->size() * CELL_BYTES);
        for (const auto& [key, packed] : *cells) {
            const size_t block = size_t(packed >> 2);
            // Only the block number is translated; the low two bits stay. A packed 23 is block 5
            // with low bits 3, and if the file calls that block 2 it is stored as 2 << 2 | 3 = 11.
            // An index beyond toFile_ is written as block 0, air.
            const uint16_t value =
                uint16_t((block < toFile_.size() ? toFile_[block] : 0) << 2 | (packed & 3));
            PutU32(bytes, key);
            bytes += char(value & 0xff);
            bytes += char(value >> 8);
        }
        const int64_t sum = Sum().Add(int64_t(cx)).Add(int64_t(cz)).Add(bytes).value();
        ok = put.Bind(1, cx).Bind(2, cz).BindBlob(3, bytes).Bind(4, sum).Run();
    }
    if (!ok || !Exec("COMMIT")) {
        Fail("columns");
        Exec("ROLLBACK");
        return false;
    }
    failing_ = false;
    // Counted from the table, since an upsert may add or replace a row and a delete may match
    // none.
    Statement count(db_, "SELECT count(*) FROM columns");
    if (count && count.Step() == SQLITE_ROW) columnsStored_ = int(count.Int(0));
    return true;
}

// A single statement, which SQLite commits on its own, so no BEGIN is needed. The upsert on id 1
// replaces the previous pose.
bool KeptWorldFile::WritePlayer(const Player& player) {
    if (!db_ || status_ != Status::Kept) return false;
    const std::string pose = PoseBytes(player);
    Statement st(db_,
                 "INSERT INTO player (id, pose, block, sum) VALUES (1, ?1, ?2, ?3) "
                 "ON CONFLICT(id) DO UPDATE SET pose = excluded.pose, block = excluded.block, "
                 "sum = excluded.sum");
    if (!st || !st.BindBlob(1, pose)
                    .Bind(2, player.block)
                    .Bind(3, Sum().Add(pose).Add(player.block).value())
                    .Run())
        return Fail("player");
    failing_ = false;
    return true;
}

// The tables stay but are emptied in one transaction, the state Read recognises as forgotten. With
// no connection it succeeds unless a world still counts as kept. Afterwards the writers refuse
// until Create starts a new world.
bool KeptWorldFile::Forget() {
    if (!db_) return status_ != Status::Kept;
    if (!Exec("BEGIN IMMEDIATE")) return Fail("begin");
    if (!Exec("DELETE FROM columns") || !Exec("DELETE FROM player") ||
        !Exec("DELETE FROM blocks") || !Exec("DELETE FROM world") || !Exec("COMMIT")) {
        Fail("forget");
        Exec("ROLLBACK");
        return false;
    }
    status_ = Status::None;
    columnsStored_ = 0;
    return true;
}

int64_t KeptWorldFile::bytes() const {
    int64_t total = 0;
    for (const fs::path& p : {file_, WithSuffix(file_, "-wal")}) {
        std::error_code ec;
        const auto size = fs::file_size(p, ec);
        // A file that cannot be measured, such as a log that does not exist, counts as zero.
        if (!ec) total += int64_t(size);
    }
    return total;
}
