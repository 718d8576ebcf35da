#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int code = -1;
    std::string out;
    nlohmann::json report;
};

// A headless run of the game scene with a fresh data directory (kept
// between runs of one test when `fresh` is false).
GameRun RunGame(const std::string& name, const std::string& args, const std::string& script = "",
                bool fresh = true) {
    fs::path dir = fs::path(VEXLINGS_TEST_TMP) / ("creatures-" + name);
    if (fresh) fs::remove_all(dir);
    fs::create_directories(dir);
    std::string cmd = std::string(VEXLINGS_BIN) + " --headless --scene Game --data-dir " +
                      (dir / "data").string() + " --report " + (dir / "report.json").string();
    if (!script.empty()) {
        std::ofstream(dir / "script.txt") << script;
        cmd += " --input-script " + (dir / "script.txt").string();
    }
    cmd += " " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir / "report.json");
    if (in) r.report = nlohmann::json::parse(in, nullptr, false);
    return r;
}

TEST(CreatureRun, WildCreaturesAppearOnlyAfterLoadingAndTwentySeconds) {
    GameRun early = RunGame("early", "--seed 1 --frames 1100");
    ASSERT_EQ(early.code, 0) << early.out;
    for (const char* kind : {"Aero", "Shadrel", "Brawlo", "Pukich", "Waterblue", "Nibbor"})
        EXPECT_FALSE(early.report["objects_by_tag"].contains(kind)) << kind;

    GameRun run = RunGame("late", "--seed 1 --frames 1800");
    ASSERT_EQ(run.code, 0) << run.out;
    const auto& tags = run.report["objects_by_tag"];
    EXPECT_EQ(tags["Respawn"], 1);
    // Every slot once: two of each kind, four of the two-slot Brawlo.
    for (const char* kind : {"Aero", "Shadrel", "Pukich", "Waterblue", "Nibbor"})
        EXPECT_EQ(tags.value(kind, 0), 2) << kind;
    EXPECT_EQ(tags.value("Brawlo", 0), 4);
    EXPECT_EQ(run.report["saved_keys"]["Balls"], 5) << "first start grants five balls";
    EXPECT_EQ(run.report["saved_keys"]["First_Time"], 1);
}

}  // namespace
