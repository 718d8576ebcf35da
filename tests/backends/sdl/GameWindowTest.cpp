#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/Texture.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string stderrText;
};

// Runs the game in a real window: under Xvfb when asked and installed (as CI
// has it), otherwise on SDL's offscreen driver. Mesa draws in software.
// Every run has a fresh data directory in `tmp`, so it starts as a first start.
RunResult RunWindowed(const std::string& args, const TempDir& tmp, bool xvfb = false) {
    fs::path cache = fs::path(VEXLINGS_TEST_TMP) / "mesa-cache";
    fs::create_directories(cache);
    fs::path err = tmp / "stderr.txt";
    std::string env = "MESA_SHADER_CACHE_DIR=" + cache.string() + " ";
    std::string wrap = xvfb && fs::exists("/usr/bin/xvfb-run")
                           ? "xvfb-run -a -s '-screen 0 1280x720x24' env " + env
                           : "env SDL_VIDEODRIVER=offscreen " + env;
    std::string cmd = wrap + VEXLINGS_BIN + " --data-dir " + (tmp / "data").string() + " " + args +
                      " 2> " + err.string();
    int rc = std::system(cmd.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    r.stderrText = text.str();
    return r;
}

struct Region {
    double meanLuma = 0, lumaStdDev = 0, skyFraction = 0;
};

// A pixel of the game's sky: its gradient runs from a pale horizon blue up to
// a deeper blue, always clearly bluer than grass, stone, sand or wood.
bool SkyBlue(const uint8_t* p) { return p[2] >= 170 && p[2] > p[0] + 50 && p[2] > p[1] + 15; }

// Figures over rows [y0, y1) of the picture; "sky" is within 12 of `sky` per
// channel or, with `gradient`, any sky blue.
Region Measure(const Texture& t, int y0, int y1, glm::ivec3 sky, bool gradient = false) {
    double sum = 0, sum2 = 0, skyCount = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < t.width; ++x) {
            const uint8_t* p = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
            double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            sum += l;
            sum2 += l * l;
            if (gradient ? SkyBlue(p)
                         : std::abs(p[0] - sky.x) <= 12 && std::abs(p[1] - sky.y) <= 12 &&
                               std::abs(p[2] - sky.z) <= 12)
                ++skyCount;
            ++n;
        }
    Region r;
    r.meanLuma = sum / n;
    r.lumaStdDev = std::sqrt(std::max(0.0, sum2 / n - r.meanLuma * r.meanLuma));
    r.skyFraction = skyCount / n;
    return r;
}

const glm::ivec3 kSky(135, 189, 237);  // the camera's default background

TEST(GameWindow, EmptySceneScreenshotIsAllSky) {
    TempDir tmp("empty-window");
    fs::path shot = tmp / "shot.png";
    RunResult r = RunWindowed(
        "--scene Empty --frames 3 --width 320 --height 240 --screenshot " + shot.string(), tmp);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto t = Texture::LoadPng(shot);
    ASSERT_EQ(t->width, 320);
    ASSERT_EQ(t->height, 240);
    EXPECT_GT(Measure(*t, 0, 240, kSky).skyFraction, 0.99);
}

TEST(GameWindow, ScreenshotWithoutWindowIsAFlagError) {
    TempDir tmp("headless-shot");
    RunResult r = RunWindowed("--headless --scene Empty --frames 1 --screenshot x.png", tmp);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.stderrText.find("--screenshot"), std::string::npos) << r.stderrText;
}

TEST(GameWindow, GameShowsSkyAboveLitTexturedTerrain) {
    TempDir tmp("game-window");
    fs::path shot = tmp / "shot.png";
    RunResult r =
        // A fixed frame time: the picture is what counts, and the world is
        // loaded long before frame 600 however slow the machine.
        RunWindowed(
            "--scene Game --seed 7 --dt 0.0166667 --frames 600 --width 480 --height 270 "
            "--screenshot " +
                shot.string(),
            tmp, true);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto t = Texture::LoadPng(shot);
    Region top = Measure(*t, 0, t->height / 8, kSky, true);
    Region lower = Measure(*t, t->height / 2, t->height, kSky, true);
    EXPECT_GT(top.skyFraction, 0.6) << "sky at the top";
    EXPECT_LT(lower.skyFraction, 0.3) << "terrain in the lower half";
    EXPECT_GT(lower.meanLuma, 50) << "the terrain is lit";
    EXPECT_GT(lower.lumaStdDev, 8) << "the terrain is textured, not flat colour";
}

// A scripted windowed run keeps to the fixed frame time, so it ends where the
// headless run of the same seed and script ends: same world, same player.
TEST(GameWindow, ScriptedRunInAWindowReplaysTheHeadlessRun) {
    TempDir tmp("replay");
    fs::path script = tmp / "replay-script.txt";
    {
        std::ofstream out(script);
        // Walks from the start, then digs and jumps once the world has loaded.
        out << "at 30 hold Vertical 1\n"
               "at 200 tap Jump\n"
               "at 800 look 40 10\n"
               "at 900 tap mouse0\n"
               "at 1000 tap Jump\n"
               "at 1100 tap mouse0\n"
               "at 1200 look 0 -100\n"
               "at 1250 tap mouse0\n"
               "at 1300 hold Vertical 0\n";
    }
    auto run = [&](const std::string& mode, const std::string& tag) {
        TempDir own(tag);
        fs::path report = own / "report.json";
        RunResult r =
            RunWindowed(mode +
                            " --scene Game --seed 5 --frames 1400 --width 320 --height 240 "
                            "--input-script " +
                            script.string() + " --report " + report.string(),
                        own, mode.empty());
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        std::ifstream in(report);
        return nlohmann::json::parse(in, nullptr, false);
    };
    nlohmann::json windowed = run("", "replay-window");
    nlohmann::json headless = run("--headless", "replay-headless");
    ASSERT_FALSE(windowed.is_discarded());
    ASSERT_FALSE(headless.is_discarded());
    EXPECT_EQ(windowed["game_time"], headless["game_time"]);
    EXPECT_EQ(windowed["world_hash"], headless["world_hash"]);
    if (headless.contains("player")) {
        EXPECT_EQ(windowed["player"]["position"], headless["player"]["position"]);
    }
}

// In a window the menu's Rate button goes through SDL's opener, which hands
// the address to the desktop's xdg-open on PATH and does not wait for it.
TEST(GameWindow, RateInTheWindowedMenuOpensTheStorePage) {
    TempDir tmp("window-rate");
    const fs::path log = tmp / "urls.txt";
    {
        std::ofstream opener(tmp / "xdg-open");
        opener << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log.string() << "'\n";
    }
    fs::permissions(tmp / "xdg-open", fs::perms::owner_all);
    std::ofstream(tmp / "script.txt") << "at 10 click RateButton\n";
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", (tmp.path().string() + ":" + oldPath).c_str(), 1);
    RunResult r = RunWindowed(
        "--scene Menu --frames 20 --width 320 --height 240 --store-url "
        "https://store.example/app?id= --input-script " +
            (tmp / "script.txt").string(),
        tmp);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // The opener runs on after the game has gone.
    std::string opened;
    for (int tries = 0; tries < 100 && opened.empty(); ++tries) {
        std::ifstream in(log);
        std::getline(in, opened);
        if (opened.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(opened, "https://store.example/app?id=com.vexlings.game&hl=ru");
}

}  // namespace

namespace {
// Without a display SDL falls back to its invisible driver; an endless run
// on it would spin unseen, so the game says so and stops. With a frame
// limit (or SDL's driver asked for by name) it runs as the tests do.
TEST(GameWindow, NoDisplayWithoutAFrameLimitIsOneLineAndExit2) {
    TempDir tmp("no-display");
    fs::create_directories(tmp / "xdg");
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    for (const std::string& env : {noDisplay + "XDG_RUNTIME_DIR=" + (tmp / "xdg").string(),
                                   noDisplay + "-u XDG_RUNTIME_DIR"}) {
        std::string cmd = env + " timeout 60 " + VEXLINGS_BIN + " --data-dir " +
                          (tmp / "data").string() + " 2> " + (tmp / "err.txt").string();
        int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), 2) << env;
        std::ifstream in(tmp / "err.txt");
        std::stringstream text;
        text << in.rdbuf();
        const std::string err = text.str();
        EXPECT_EQ(err.rfind("vexlings: no display to open a window on", 0), 0u) << env << "\n"
                                                                                << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << env << "\n" << err;
    }
}

// Starting without a sound device says so once: the sound library's own
// lines about each device it tried stay out of the console.
TEST(GameWindow, StartingWithoutASoundDeviceIsOneQuietLine) {
    TempDir tmp("window-quiet-sound");
    // No device the library could reach, whatever this machine has.
    RunResult r = RunWindowed("--frames 3", tmp);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("ALSA lib"), std::string::npos) << r.stderrText;
    size_t audioLines = 0;
    std::istringstream lines(r.stderrText);
    for (std::string line; std::getline(lines, line);)
        audioLines += line.find("audio") != std::string::npos;
    EXPECT_LE(audioLines, 1u) << r.stderrText;
}
}  // namespace
