#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// A headless run of the game binary with an input script; waits for it and
// reads its report.
struct ScriptedRun {
    ScriptedRun(const std::string& name, const std::string& script, const std::string& args) {
        const fs::path dir = fs::path(VEXLINGS_TEST_TMP) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path scriptFile = dir / "input.txt";
        std::ofstream(scriptFile) << script;
        report = (dir / "report.json").string();
        const std::string cmd = std::string(VEXLINGS_BIN) + " --data-dir " +
                                (dir / "data").string() + " --report " + report +
                                " --input-script " + scriptFile.string() + " " + args + " 2>&1";
        pipe = popen(cmd.c_str(), "r");
    }
    int Wait() {
        if (!pipe) return -1;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) output.append(buf.data(), n);
        const int status = pclose(pipe);
        pipe = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json Report() const {
        std::ifstream in(report);
        return nlohmann::json::parse(in, nullptr, false);
    }
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;
    ~ScriptedRun() {
        if (pipe) pclose(pipe);
    }

    FILE* pipe = nullptr;
    std::string report, output;
};

TEST(PlayerRun, ARemovedBlockChangesTheWorld) {
    // Loading ends near frame 710 for seed 1. Looking 50 degrees down, the
    // ground is within reach of the primary button.
    const std::string args = "--headless --scene Game --seed 1 --frames 900";
    const std::string look = "at 760 look 0 -10\n";
    ScriptedRun idle("player-idle", look, args),
        dig("player-dig", look + "at 800 tap mouse0\nat 830 tap mouse0\n", args);
    ASSERT_EQ(idle.Wait(), 0) << idle.output;
    ASSERT_EQ(dig.Wait(), 0) << dig.output;
    const nlohmann::json a = idle.Report(), b = dig.Report();
    ASSERT_FALSE(a.is_discarded());
    ASSERT_FALSE(b.is_discarded());
    ASSERT_EQ(a["world"]["load_end"], true);
    EXPECT_NE(a["world_hash"], b["world_hash"]);
    EXPECT_EQ(a["world"]["columns_built"], b["world"]["columns_built"]) << "same world otherwise";
}

TEST(PlayerRun, LightLogKeysWriteDebugLines) {
    const std::string args = "--headless --scene Game --seed 1 --frames 800";
    ScriptedRun quiet("player-quiet", "at 760 look 0 -10\n", args),
        logged("player-log", "at 760 look 0 -10\nat 780 tap LeftControl\nat 781 tap RightControl\n",
               args);
    ASSERT_EQ(quiet.Wait(), 0) << quiet.output;
    ASSERT_EQ(logged.Wait(), 0) << logged.output;
    EXPECT_EQ(logged.Report()["log_lines"].get<int>(), quiet.Report()["log_lines"].get<int>() + 2);
    EXPECT_NE(logged.output.find("Sun  "), std::string::npos) << logged.output;
    EXPECT_NE(logged.output.find("  Light "), std::string::npos);
}

}  // namespace
