// Runs of the game that keep their world: a second run continues where the
// first stopped, whatever its flags; the menu offers the kept world, the
// pause panel keeps or forgets it; bad files get one line.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "TempDir.h"
#include "services/Log.h"
#include "world/KeptWorldFile.h"

namespace fs = std::filesystem;

namespace {

// Looks down at the ground once landed, picks Brick, digs twice and places
// three blocks, one after turning.
const std::string BUILD =
    "at 760 look 0 -10\n"
    "at 800 tap E\nat 805 pointer Brick\nat 806 tap mouse0\nat 810 tap E\n"
    "at 820 tap mouse0\nat 830 tap mouse0\nat 840 tap mouse1\n"
    "at 850 look 5 0\nat 860 tap mouse0\nat 870 tap mouse1\nat 880 tap mouse1\n"
    // A step on, so that the kept place has a fraction a float a million out lacks.
    "at 890 hold Vertical 1\nat 900 hold Vertical 0\n";
const std::string FRAMES = " --headless --frames 950";

int LinesWith(const std::string& output, const std::string& text) {
    int n = 0;
    size_t at = 0;
    while ((at = output.find(text, at)) != std::string::npos) ++n, ++at;
    return n;
}

TEST(KeptWorldRun, ASecondRunContinuesTheWorldAndThePlayerOfTheFirst) {
    // At the origin, and a million blocks out.
    for (const char* start : {"0,0", "-999000,999000"}) {
        SCOPED_TRACE(start);
        TempDir tmp("kept-run");
        const std::string world = (tmp / "w.sqlite").string();
        const std::string at = std::string(" --start ") + start;
        GameProcess first("kept-first", "--world " + world + " --seed 5" + at + FRAMES, BUILD);
        GameProcess fresh("kept-unbuilt", "--scene Game --seed 5" + at + FRAMES);
        ASSERT_EQ(first.Wait(), 0) << first.output();
        const nlohmann::json a = first.Report();
        ASSERT_EQ(a["world"]["load_end"], true);
        ASSERT_EQ(a["world_store"]["kept"], true);
        EXPECT_EQ(a["world_store"]["seed"], 5);
        EXPECT_EQ(a["world_store"]["file"], world);
        EXPECT_GE(a["world_store"]["columns_stored"], 1);
        EXPECT_GT(a["world_store"]["bytes"], 0);
        ASSERT_EQ(a["player"]["selected_block"], "Brick");
        ASSERT_GT(a["player"]["distance_walked"], 0.2);
        ASSERT_EQ(fresh.Wait(), 0) << fresh.output();
        ASSERT_NE(fresh.Report()["world_hash"], a["world_hash"]) << "the script built nothing";

        // Another seed on the command line, no --start, thread counts of both
        // kinds and 1/144 s frames: the kept seed and edits make the same world.
        std::vector<std::unique_ptr<GameProcess>> runs;
        for (const char* flags : {" --threads 0", " --threads 3", " --dt 0.0069444"})
            runs.push_back(std::make_unique<GameProcess>(
                "kept-again", "--world " + world + " --seed 9" + flags + FRAMES));
        for (auto& run : runs) {
            ASSERT_EQ(run->Wait(), 0) << run->output();
            const nlohmann::json b = run->Report();
            EXPECT_EQ(b["world_hash"], a["world_hash"]);
            EXPECT_EQ(b["player"]["position"], a["player"]["position"]);
            EXPECT_EQ(b["player"]["selected_block"], "Brick");
            EXPECT_EQ(b["world_store"]["seed"], 5);
            EXPECT_EQ(b["world_store"]["columns_stored"], a["world_store"]["columns_stored"]);
            EXPECT_EQ(LinesWith(run->output(), "warning"), 0) << run->output();
        }
    }
}

TEST(KeptWorldRun, ADamagedWorldFileIsKeptAsideWithOneLineAndANewWorldStarts) {
    TempDir tmp("kept-damaged");
    const fs::path world = tmp / "w.sqlite";
    GameProcess first("kept-damage-first", "--world " + world.string() + " --seed 5" + FRAMES,
                      BUILD);
    ASSERT_EQ(first.Wait(), 0) << first.output();
    std::string bytes;
    {
        std::ifstream in(world, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 100u);
    std::mt19937 rng(3);
    for (int i = 0; i < 64; ++i) bytes[100 + rng() % (bytes.size() - 100)] = char(rng());
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"random-bytes", bytes}, {"truncated", bytes.substr(0, 3000)}, {"empty", ""}};
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        const fs::path file = tmp / (std::string(what) + ".sqlite");
        std::ofstream(file, std::ios::binary) << content;
        GameProcess run(std::string("kept-damaged-") + what,
                        "--world " + file.string() + " --seed 8" + FRAMES);
        ASSERT_EQ(run.Wait(), 0) << run.output();
        const nlohmann::json r = run.Report();
        EXPECT_EQ(LinesWith(run.output(), "kept world:"), 1) << run.output();
        EXPECT_EQ(LinesWith(run.output(), file.string() + " could not be read"), 1);
        EXPECT_EQ(r["world"]["load_end"], true);
        EXPECT_EQ(r["world_store"]["kept"], true) << "a new world is kept in its place";
        EXPECT_EQ(r["world_store"]["seed"], 8);
        int aside = 0;
        for (const auto& e : fs::directory_iterator(tmp.path()))
            aside += e.path().filename().string().rfind(std::string(what) + ".sqlite.bad-", 0) == 0;
        EXPECT_EQ(aside, 1);
    }
}

TEST(KeptWorldRun, AWorldFlagOnAPipeOrAFolderStopsWithOneLine) {
    TempDir tmp("kept-fifo");
    const fs::path fifo = tmp / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& p : {fifo, tmp.path()}) {
        GameProcess run("kept-fifo-run", "--world " + p.string() + FRAMES);
        EXPECT_EQ(run.Wait(), 2) << run.output();
        EXPECT_EQ(run.output(), "vexlings: --world: " + p.string() + " is not a regular file\n");
    }
}

// The menu of a data folder holding a kept world (copied in as
// world.sqlite), a damaged one, or none.
TEST(KeptWorldRun, TheMenuOffersAKeptWorldAndSaysWhenItCannotBeRead) {
    TempDir tmp("kept-menu");
    const fs::path world = tmp / "w.sqlite";
    GameProcess first("kept-menu-first", "--world " + world.string() + " --seed 5" + FRAMES, BUILD);
    ASSERT_EQ(first.Wait(), 0) << first.output();
    const nlohmann::json a = first.Report();
    auto copyKept = [&](const fs::path& data) { fs::copy_file(world, data / "world.sqlite"); };
    auto damaged = [](const fs::path& data) {
        std::ofstream(data / "world.sqlite") << "not a world";
    };
    const std::string menu = "--headless --frames 20";
    GameProcess offered("kept-menu-offered", menu, "", copyKept);
    GameProcess none("kept-menu-none", menu);
    GameProcess unreadable("kept-menu-unreadable", menu, "", damaged);
    GameProcess continued("kept-menu-continue", "--headless --frames 900",
                          "at 5 click ContinueButton\n", copyKept);
    GameProcess started("kept-menu-start", "--headless --frames 900 --seed 5",
                        "at 5 click StartButton\n", copyKept);
    // The same with --world naming the kept world: Start still leaves it.
    const fs::path flagged = tmp / "flagged.sqlite";
    fs::copy_file(world, flagged);
    GameProcess startedFlag(
        "kept-menu-start-flag",
        "--headless --frames 900 --seed 7 --scene Menu --world " + flagged.string(),
        "at 5 click StartButton\n");
    for (GameProcess* run : {&offered, &none, &unreadable, &continued, &started, &startedFlag})
        ASSERT_EQ(run->Wait(), 0) << run->output();
    EXPECT_TRUE(UiDrawn(offered.Report(), "ContinueButton"));
    EXPECT_TRUE(UiDrawn(offered.Report(), "StartButton"));
    EXPECT_FALSE(UiDrawn(none.Report(), "ContinueButton"));
    EXPECT_TRUE(UiDrawn(none.Report(), "StartButton"));
    EXPECT_FALSE(TextShown(none.Report(), "KeptWorldUnreadable"));
    EXPECT_FALSE(UiDrawn(unreadable.Report(), "ContinueButton"));
    EXPECT_TRUE(TextShown(unreadable.Report(), "KeptWorldUnreadable"));
    EXPECT_TRUE(UiDrawn(unreadable.Report(), "StartButton"));
    EXPECT_EQ(LinesWith(unreadable.output(), "kept world:"), 1) << unreadable.output();

    const nlohmann::json c = continued.Report();
    EXPECT_EQ(c["scene"], "Game");
    EXPECT_EQ(c["world_store"]["kept"], true);
    EXPECT_EQ(c["world_store"]["seed"], 5);
    EXPECT_EQ(c["player"]["position"], a["player"]["position"]);
    EXPECT_EQ(c["player"]["selected_block"], "Brick");
    // Start is a new world, not kept, and leaves the kept one alone.
    const nlohmann::json s = started.Report();
    EXPECT_EQ(s["scene"], "Game");
    EXPECT_EQ(s["world_store"]["kept"], false);
    EXPECT_NE(s["player"]["selected_block"], "Brick");
    Log log;
    log.SetEcho(false);
    for (const fs::path& file : {started.dir() / "data" / "world.sqlite", flagged}) {
        KeptWorldFile left(file, log);
        std::optional<KeptWorldFile::World> w = left.Load();
        ASSERT_TRUE(w) << file;
        EXPECT_EQ(w->seed, 5u) << file;
    }
    EXPECT_EQ(startedFlag.Report()["world_store"]["kept"], false);
}

TEST(KeptWorldRun, ThePausePanelKeepsTheWorldAndForgetsIt) {
    const std::string args = "--headless --scene Game --seed 6 --frames 900";
    const std::string pause = "at 800 tap Escape\nat 805 click KeepButton\n";
    GameProcess kept("kept-toggle-on", args, BUILD + pause);
    GameProcess forgot("kept-toggle-off", args, BUILD + pause + "at 810 click KeepButton\n");
    GameProcess never("kept-toggle-never", args, BUILD);
    for (GameProcess* run : {&kept, &forgot, &never}) ASSERT_EQ(run->Wait(), 0) << run->output();
    EXPECT_EQ(kept.Report()["world_store"]["kept"], true);
    EXPECT_EQ(forgot.Report()["world_store"]["kept"], false);
    EXPECT_EQ(never.Report()["world_store"]["kept"], false);
    EXPECT_FALSE(fs::exists(never.dir() / "data" / "world.sqlite")) << "nothing kept unasked";
    Log log;
    log.SetEcho(false);
    KeptWorldFile on(kept.dir() / "data" / "world.sqlite", log);
    std::optional<KeptWorldFile::World> w = on.Load();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->seed, 6u);
    EXPECT_TRUE(w->player);
    KeptWorldFile off(forgot.dir() / "data" / "world.sqlite", log);
    EXPECT_FALSE(off.Load());
    EXPECT_EQ(off.status(), KeptWorldFile::Status::None);
}

}  // namespace

namespace {

// The game killed at random moments while it builds: each restart reads a
// whole world with the seed it started with and at least the cells the
// last restart read; nothing is ever put aside.
constexpr int EARLY_KILL_MS = 100;
// How far into the building the later kills may come.
constexpr int BUILDING_KILL_SPREAD_MS = 600;
// Long enough for a sanitizer build on a loaded machine to start building.
constexpr auto BUILDING_WAIT = std::chrono::seconds(120);
// More frames than any round lives: the game is always killed, never ends.
constexpr const char* ENDLESS_FRAMES = "100000000";
constexpr auto POLL = std::chrono::milliseconds(20);

// The bytes of edited cells a kept world file holds, read beside the game
// that writes it (0 while there is no file or it cannot be read yet).
size_t StoredCellBytes(const fs::path& file) {
    sqlite3* db = nullptr;
    size_t bytes = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COALESCE(SUM(length(cells)), 0) FROM columns", -1, &st,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            bytes = size_t(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return bytes;
}

TEST(KeptWorldRun, EveryRestartAfterASigkillContinuesAWholeWorld) {
    TempDir tmp("kept-kill");
    const fs::path world = tmp / "w.sqlite";
    std::mt19937 rng(11);
    size_t cells = 0, first = 0;
    bool seen = false;
    std::optional<std::chrono::steady_clock::duration> toBuilding;
    Log log;
    log.SetEcho(false);
    for (int round = 0; round < 20; ++round) {
        // Each round builds and digs in other directions.
        std::string script = "at 760 look 0 -10\n";
        for (int f = 770; f < 20000; f += 8)
            script += "at " + std::to_string(f) + (f % 16 ? " tap mouse1\n" : " tap mouse0\n") +
                      "at " + std::to_string(f + 4) + " look " +
                      std::to_string(int(rng() % 7) - 3) + " " +
                      std::to_string(int(rng() % 5) - 2) + "\n";
        std::ofstream(tmp / "script.txt", std::ios::trunc) << script;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string data = (tmp / "data").string(), w = world.string(),
                              s = (tmp / "script.txt").string();
            execl(VEXLINGS_BIN, VEXLINGS_BIN, "--headless", "--seed", "4", "--frames",
                  ENDLESS_FRAMES, "--data-dir", data.c_str(), "--world", w.c_str(),
                  "--input-script", s.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Even rounds kill at a moment of start-up. Odd ones kill while the
        // game builds: the first waits for its first stored cells, which
        // tells how long this machine and build take to get there, and later
        // ones come that long after the start and a little more.
        const auto forked = std::chrono::steady_clock::now();
        if (round % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(EARLY_KILL_MS + rng() % 400));
        } else if (!toBuilding) {
            const auto deadline = forked + BUILDING_WAIT;
            while (StoredCellBytes(world) == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(POLL);
            if (StoredCellBytes(world) > 0) toBuilding = std::chrono::steady_clock::now() - forked;
        } else {
            std::this_thread::sleep_for(*toBuilding +
                                        std::chrono::milliseconds(rng() % BUILDING_KILL_SPREAD_MS));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": ended before the kill";

        KeptWorldFile file(world, log);
        std::optional<KeptWorldFile::World> w = file.Load();
        if (!w && !seen && file.status() == KeptWorldFile::Status::None)
            continue;  // killed before the world was first made
        ASSERT_TRUE(w) << "round " << round;
        EXPECT_EQ(w->seed, 4u);
        // A cell once edited stays recorded (dug cells as air): the count only grows.
        size_t now = 0;
        for (const auto& [column, cells] : w->columns) now += cells.size();
        EXPECT_GE(now, cells) << "round " << round;
        if (!seen) first = now, seen = true;
        cells = now;
    }
    EXPECT_GT(cells, first) << "the restarts went on building";
    for (const auto& e : fs::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos) << e.path();
}

}  // namespace

namespace {

// A disk that fills up under the kept world (a file size limit stands in for
// it): one line says so and the game plays on to its last frame.
TEST(KeptWorldRun, AFullDiskWarnsOnceAndPlayGoesOn) {
    TempDir tmp("kept-full");
    const fs::path world = tmp / "w.sqlite", report = tmp / "report.json",
                   output = tmp / "output.txt";
    std::string script = "at 760 look 0 -10\n";
    for (int f = 770; f < 1500; f += 8)
        script += "at " + std::to_string(f) + (f % 16 ? " tap mouse1\n" : " tap mouse0\n") + "at " +
                  std::to_string(f + 4) + " look 4 1\n";
    std::ofstream(tmp / "script.txt") << script;
    constexpr rlim_t LIMIT = 48 * 1024;  // room for the first pages and the report
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
        const rlimit limit{LIMIT, LIMIT};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string data = (tmp / "data").string(), w = world.string(),
                          s = (tmp / "script.txt").string(), r = report.string();
        execl(VEXLINGS_BIN, VEXLINGS_BIN, "--headless", "--seed", "4", "--frames", "1500",
              "--data-dir", data.c_str(), "--world", w.c_str(), "--input-script", s.c_str(),
              "--report", r.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(output);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    EXPECT_EQ(LinesWith(text, "kept world:"), 1) << text;
    EXPECT_EQ(LinesWith(text, "kept world: cannot write " + world.string()), 1) << text;
    std::ifstream reportIn(report);
    const nlohmann::json r = nlohmann::json::parse(reportIn, nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << text;
    EXPECT_EQ(r["frames"], 1500);
    EXPECT_EQ(r["world"]["load_end"], true);
}

}  // namespace
