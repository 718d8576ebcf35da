/*
 * Starts the game as a separate process with headless flags and an optional input script, then
 * judges the run by its exit code, its output and its JSON report. RunGame does the launch, the
 * wait and the collecting, and the tests look at the GameRun it hands back. Where a click should
 * open the store, a FakeOpener is built before the run, so the game is started with the changed
 * PATH, and its record is read once the run has ended.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "ShellFixture.h"

namespace fs = std::filesystem;

namespace {

// What remains of a finished run. The code starts at -1, so a result that was never filled in
// cannot pass for a clean exit 0 or a refused flag's 2.
struct GameRun {
    int code = -1;
    std::string out;
    nlohmann::json report;
};

// A headless run of the game with a fresh data directory, an optional input
// script and its report.
GameRun RunGame(const std::string& name, const std::string& args, const std::string& script = "") {
    GameProcess run("shell-" + name, "--headless " + args, script);
    GameRun r;
    // The wait comes first, so the output and the report are read from a game that has already
    // ended.
    r.code = run.Wait();
    r.out = run.output();
    r.report = run.Report();
    // A discarded value is how the JSON library marks text it could not parse. Turning it into
    // null lets a run without a usable report still return its code and output, which is what the
    // bad flag cases look at.
    if (r.report.is_discarded()) r.report = nullptr;
    return r;
}

TEST(ShellRun, APlainStartOpensTheMenuAndSceneGameStillWorks) {
    GameRun menu = RunGame("plain", "--frames 3");
    ASSERT_EQ(menu.code, 0) << menu.out;
    EXPECT_EQ(menu.report["scene"], "Menu");
    EXPECT_EQ(menu.report["ads"]["initialised_types"], 131);
    EXPECT_EQ(menu.report["shell"]["pause_manager"], false);

    GameRun game = RunGame("direct", "--scene Game --seed 2 --frames 3");
    ASSERT_EQ(game.code, 0) << game.out;
    EXPECT_EQ(game.report["scene"], "Game");
    EXPECT_EQ(game.report["shell"]["pause_manager"], true);
    EXPECT_EQ(game.report["ads"]["initialised_types"], 131);
    // The default of 0 lets an absent key pass as well as a stored 0. Starting directly in the
    // game scene must not count as a first game, while a start through the menu leaves 1 there.
    EXPECT_EQ(game.report["saved_keys"].value("FirstTime", 0), 0);
}

TEST(ShellRun, ClickingStartInTheMenuPlaysTheGameWherePauseAndAdsWork) {
    // The ads are cached a second after the start; Escape pauses, resumes
    // and shows an ad; a third Escape under the ad goes nowhere.
    GameRun r = RunGame("start", "--seed 3 --frames 100",
                        "at 5 click StartButton\n"
                        "at 70 tap Escape\n"
                        "at 80 tap Escape\n"
                        "at 90 tap Escape\n");
    ASSERT_EQ(r.code, 0) << r.out;
    const nlohmann::json& j = r.report;
    EXPECT_EQ(j["scene"], "Game");
    EXPECT_EQ(j["saved_keys"]["FirstTime"], 1);
    EXPECT_EQ(j["objects_by_tag"].value("Player", 0), 1);
    // Of the three Escapes, the one at frame 70 pauses and the one at 80 resumes. The one at 90
    // must change nothing, so the game ends unpaused, with the count back at 0 and still one ad
    // shown.
    EXPECT_EQ(j["shell"]["paused"], false);
    EXPECT_EQ(j["shell"]["esc_count"], 0);
    EXPECT_EQ(j["ads"]["shown"]["interstitial"], 1);
    EXPECT_EQ(j["ads"]["showing"], true);
    EXPECT_EQ(r.out.find("no active button"), std::string::npos) << r.out;
}

TEST(ShellRun, TheSecondGameAsksForARatingAndItsRateButtonOpensTheStore) {
    // Start, back to the menu through the pause panel, start again: the
    // second game's load ends with the rating prompt, whose Rate is clicked.
    FakeOpener opener("prompt-store");
    GameRun r = RunGame("prompt", "--seed 5 --frames 1300",
                        "at 5 click StartButton\n"
                        "at 20 tap Escape\n"
                        "at 30 click MenuButton\n"
                        "at 40 click StartButton\n"
                        "at 1250 click RateButton\n");
    ASSERT_EQ(r.code, 0) << r.out;
    const nlohmann::json& j = r.report;
    EXPECT_EQ(j["scene"], "Game");
    EXPECT_EQ(j["world"]["load_end"], true);
    // The script clicks RateButton at frame 1250, so the load that brings up the prompt has to end
    // before then. Without this assertion a slow load would show up only as a puzzling missing
    // rating below.
    ASSERT_LT(j["world"]["load_end_frame"].get<int>(), 1250) << "the prompt came too late";
    EXPECT_EQ(j["saved_keys"]["FirstTime"], 2);
    EXPECT_EQ(j["saved_keys"]["Rate"], 1);
    const std::string opened = opener.Opened();
    EXPECT_EQ(opened.rfind("https://", 0), 0u) << opened;
    EXPECT_NE(opened.find("com.vexlings.game&hl=ru\n"), std::string::npos) << opened;
    // The fake opener writes one line for each call, so one newline means the store was opened
    // exactly once.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 1) << opened;
    EXPECT_EQ(r.out.find("no active button"), std::string::npos) << r.out;
    EXPECT_EQ(j["shell"]["cursor_visible"], false) << "the game took the pointer back";
}

TEST(ShellRun, TheKeyAndTheStoreCanBeGivenOnTheCommandLine) {
    FakeOpener opener("cli-store");
    GameRun r = RunGame("flags",
                        "--frames 10 --ads-app-key my-own-key-9876 --store-url "
                        "https://shop.example/app?id=",
                        "at 3 click RateButton\n");
    ASSERT_EQ(r.code, 0) << r.out;
    // The report shows only the end of the key: my-own-key-9876 appears as "key ...9876".
    EXPECT_NE(r.report["ads"]["calls"][1].get<std::string>().find("key ...9876"), std::string::npos)
        << r.report["ads"]["calls"];
    // The address is the given prefix with the package and language appended; the newline at the
    // end comes from the fake opener.
    EXPECT_EQ(opener.Opened(), "https://shop.example/app?id=com.vexlings.game&hl=ru\n");
    EXPECT_EQ(r.report["saved_keys"]["Rate"], 1);
}

TEST(ShellRun, BadShellFlagsStopWithExitTwo) {
    struct Case {
        const char* args;
        const char* mentions;
    } cases[] = {
        {"--frames 1 --ads-app-key", "--ads-app-key: missing value"},
        {"--frames 1 --ads-app-key=", "--ads-app-key: empty value"},
        {"--frames 1 --store-url ftp://x.example/?id=", "--store-url"},
        {"--frames 1 --store-url 'https://a.example/ b'", "--store-url"},
    };
    for (const Case& c : cases) {
        GameRun r = RunGame("bad", c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        // Only the first line of output counts, so the fault has to be named before anything else
        // is printed. With no newline at all, find gives npos and substr takes the whole output.
        EXPECT_NE(r.out.substr(0, r.out.find('\n')).find(c.mentions), std::string::npos)
            << c.args << "\n"
            << r.out;
    }
}

}  // namespace
