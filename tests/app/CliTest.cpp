#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "TempDir.h"
#include "services/Log.h"
#include "services/SavedKeys.h"

namespace {
struct Result {
    int code;
    std::string out;
};

// The report flag in `args` comes after the run's own, so it wins.
Result RunGame(const std::string& args) {
    GameProcess run("cli-run", args);
    Result r{run.Wait(), ""};
    r.out = run.output();
    return r;
}
}  // namespace

TEST(Cli, BadFlagsPrintOneLineAndUsageAndExit2) {
    struct Case {
        const char* args;
        const char* mentions;
    } cases[] = {
        {"--bogus", "unknown flag \"--bogus\""},
        {"--headless --frames", "--frames: missing value"},
        {"--headless --frames 0", "--frames"},
        {"--headless --frames ten", "--frames"},
        {"--headless --dt -1", "--dt"},
        {"--headless --dt 0", "--dt"},
        {"--headless --dt abc", "--dt"},
        {"--headless --dt 1e-300", "--dt: expected seconds from 0.000001 to 1"},
        {"--headless --dt 0.0000009", "--dt"},
        {"--headless --seed -4", "--seed"},
        {"--headless --width 10", "--width"},
        {"--headless --headless=yes", "--headless: takes no value"},
        {"--headless --scene NoSuchScene --frames 1", "unknown scene \"NoSuchScene\""},
        {"--headless --screenshot x.png", "--screenshot"},
        {"--headless --start", "--start: missing value"},
        {"--headless --start 5", "--start: expected X,Z, two integers from -1000000 to 1000000"},
        {"--headless --start 5,", "--start"},
        {"--headless --start ,5", "--start"},
        {"--headless --start 1,2,3", "--start"},
        {"--headless --start 1.5,2", "--start"},
        {"--headless --start a,b", "--start"},
        {"--headless --start 1000001,0", "--start"},
        {"--headless --start 0,-1000001", "--start"},
        {"--headless --start=", "--start"},
        {"--headless --pacing", "--pacing: missing value"},
        {"--headless --pacing fast", "--pacing: expected frames or budget, got \"fast\""},
    };
    for (const Case& c : cases) {
        Result r = RunGame(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        std::string first = r.out.substr(0, r.out.find('\n'));
        EXPECT_NE(first.find(c.mentions), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find("usage: vexlings"), std::string::npos) << c.args;
    }
}

TEST(Cli, HeadlessRunWritesTheReport) {
    Result r = RunGame("--headless --frames 30 --dt 0.05 --seed 3 --scene Empty --report -");
    ASSERT_EQ(r.code, 0) << r.out;
    auto report = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(report["frames"], 30);
    EXPECT_NEAR(report["game_time"].get<double>(), 1.5, 1e-9);
    EXPECT_EQ(report["scene"], "Empty");
    EXPECT_EQ(report["objects_by_tag"]["MainCamera"], 1);
    const auto& timing = report["timing"];
    for (const char* key :
         {"wall_s", "cpu_s", "max_frame_ms", "p99_frame_ms", "median_frame_interval_ms",
          "p99_frame_interval_ms", "max_frame_interval_ms"})
        EXPECT_TRUE(timing.contains(key)) << key;
    // The interval is wall time around a whole frame, so not below its CPU
    // time; each interval spans the frame before it, hence the slack.
    constexpr double SLACK = 0.5;
    EXPECT_GE(timing["median_frame_interval_ms"].get<double>(),
              SLACK * timing["median_frame_ms"].get<double>());
    EXPECT_GE(timing["max_frame_interval_ms"].get<double>(),
              timing["median_frame_interval_ms"].get<double>());
    EXPECT_GT(report["memory"]["peak_rss_mib"].get<double>(), 0);
    EXPECT_TRUE(report["saved_keys"].is_object());
    EXPECT_TRUE(report["log_lines"].is_number());
}

// Paths that cannot be used stop the run before its first frame (a long run
// is not lost at the end), with one line naming the flag and the path.
TEST(Cli, UnusablePathsStopAtOnceNamingTheFlagAndPath) {
    const std::string folder = VEXLINGS_TEST_TMP;
    TempDir tmp("cli-paths");
    std::ofstream(tmp / "wild.txt") << "at 0 press Jump\nat 10 look 3e38 0\n";
    // A FIFO nobody writes to: opened the usual way it blocks the run for ever.
    const std::string fifo = (tmp / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--report /nonexistent-dir/r.json",
         "--report: cannot write /nonexistent-dir/r.json (No such file or directory)"},
        {"--report " + folder, "--report: " + folder + " is a folder, not a file"},
        {"--input-script " + folder,
         "--input-script: " + folder + ": is a folder, not a file (the input script)"},
        {"--input-script " + (tmp / "none.txt").string(),
         "--input-script: " + (tmp / "none.txt").string() + ": cannot open: No such file"},
        {"--input-script " + (tmp / "wild.txt").string(),
         "--input-script: " + (tmp / "wild.txt").string() + ":2: look deltas 3e38 0"},
        {"--blocks " + folder, folder + ": is a folder, not a file (the block set file)"},
        {"--input-script " + fifo,
         "--input-script: " + fifo + ": is a pipe (FIFO), not a regular file (the input script)"},
        {"--input-script /dev/zero",
         "--input-script: /dev/zero: is a device, not a regular file (the input script)"},
        {"--blocks " + fifo, fifo + ": is a pipe (FIFO), not a regular file (the block set file)"},
        {"--blocks /dev/null", "/dev/null: is a device, not a regular file (the block set file)"},
    };
    for (const Case& c : cases) {
        Result r = RunGame("--headless --scene Game --frames 100000 " + c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        std::string first = r.out.substr(0, r.out.find('\n'));
        EXPECT_NE(first.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("usage:"), std::string::npos) << "a path error, not a flag error";
    }
}

// The menu and the empty scene never load the block set themselves: a bad
// file must still stop them at once, not when Start is pressed.
TEST(Cli, PathFlagsAreCheckedBeforeTheFirstFrameInEveryScene) {
    TempDir tmp("cli-scenes");
    std::ofstream(tmp / "broken.json") << "{\"atlases\": [], \"blocks\": [";
    std::ofstream(tmp / "plain-file") << "not a folder";
    const std::string missing = (tmp / "none.json").string();
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--headless --blocks " + missing,
         missing + ": cannot open: No such file or directory (the block set file)"},
        {"--headless --blocks " + (tmp / "broken.json").string(),
         (tmp / "broken.json").string() + ":1:"},
        {"--screenshot " + (tmp / "no-folder" / "shot.png").string(),
         "--screenshot: cannot write " + (tmp / "no-folder" / "shot.png").string()},
        {"--screenshot " + tmp.path().string(),
         "--screenshot: " + tmp.path().string() + " is a folder, not a file"},
        {"--headless --data-dir " + (tmp / "plain-file").string(),
         "--data-dir: " + (tmp / "plain-file").string() + " is not a folder"},
    };
    for (const char* scene : {"Menu", "Game", "Empty"})
        for (const Case& c : cases) {
            const std::string args = c.args + " --scene " + scene + " --frames 100000";
            Result r = RunGame(args);
            EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
            std::string first = r.out.substr(0, r.out.find('\n'));
            EXPECT_NE(first.find(c.says), std::string::npos) << args << "\n" << r.out;
        }
}

// --help gives every flag of the synopsis one line with its default, and
// every flag it lists is one the parser takes.
TEST(Cli, HelpListsEveryFlagOnceWithItsDefault) {
    Result help = RunGame("--help");
    ASSERT_EQ(help.code, 0) << help.out;
    const std::string synopsis = help.out.substr(0, help.out.find("\n\n"));
    std::vector<std::string> flags;
    for (size_t at = synopsis.find("[--"); at != std::string::npos;
         at = synopsis.find("[--", at + 1))
        flags.push_back(synopsis.substr(at + 1, synopsis.find_first_of(" ]", at) - at - 1));
    ASSERT_GT(flags.size(), 20u);
    // A value each flag takes, by the name the help gives it.
    TempDir data("cli-help");
    const std::map<std::string, std::string> sample = {{"N", "2"},
                                                       {"SECONDS", "0.05"},
                                                       {"DIR", (data / "d").string()},
                                                       {"NAME", "Empty"},
                                                       {"FILE|-", "-"},
                                                       {"W", "320"},
                                                       {"H", "240"},
                                                       {"PERCENT", "50"},
                                                       {"KEY", "k"},
                                                       {"URL", "https://example.org/"},
                                                       {"X,Z", "3,4"},
                                                       {"MODE", "budget"},
                                                       {"BLOCKS", "256"},
                                                       {"FILE", "x.txt"}};
    for (const std::string& flag : flags) {
        // "  --help, -h" or "  --seed N ...": the flag as a whole word.
        auto lineOf = [&](size_t from) {
            for (size_t at = help.out.find("\n  " + flag, from); at != std::string::npos;
                 at = help.out.find("\n  " + flag, at + 1))
                if (const char next = help.out[at + 3 + flag.size()]; next == ' ' || next == ',')
                    return at;
            return std::string::npos;
        };
        const size_t line = lineOf(0);
        ASSERT_NE(line, std::string::npos) << flag << " has no line in --help";
        EXPECT_EQ(lineOf(line + 1), std::string::npos) << flag << " twice";
        const std::string text = help.out.substr(line + 1, help.out.find('\n', line + 1) - line);
        if (flag != "--help" && flag != "--version") {
            EXPECT_NE(text.find("default"), std::string::npos) << text;
        }
        // The value's name follows the flag on the synopsis, as in "[--seed N]".
        const size_t at = synopsis.find("[" + flag);
        const std::string entry = synopsis.substr(at + 1, synopsis.find(']', at) - at - 1);
        std::string args = flag;
        if (entry.size() > flag.size()) {
            const std::string meta = entry.substr(flag.size() + 1);
            ASSERT_TRUE(sample.count(meta)) << meta;
            args += " " + sample.at(meta);
        }
        // Parsed before --help is acted on: an unknown flag would exit 2.
        Result r = RunGame(args + (flag == "--screenshot" ? " --frames 1" : "") + " --help");
        EXPECT_EQ(r.code, 0) << args << "\n" << r.out;
    }
}

TEST(Cli, VersionPrintsTheProgramAndItsVersion) {
    Result r = RunGame("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(std::regex_match(r.out, std::regex("vexlings [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << r.out;
}

TEST(Cli, SigtermStopsAnEndlessHeadlessRunCleanly) {
    constexpr int START_WAIT_MS = 30'000, POLL_MS = 20, FIRST_RUN_MS = 100, TRIES = 8;
    constexpr int SIGNAL_EXIT = 128 + SIGTERM;
    TempDir tmp("sigterm");
    const std::string report = (tmp / "report.json").string();
    // The key store shows up once the handler is in place, but the first
    // frame may come later on a busy machine; a signal before it ends
    // start-up the documented way (the signal's exit code, no report), and
    // the round runs again, waiting twice as long.
    int runMs = FIRST_RUN_MS;
    for (int attempt = 0; attempt < TRIES; ++attempt, runMs *= 2) {
        std::filesystem::remove_all(tmp / "data");
        std::filesystem::remove(report);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string data = (tmp / "data").string();
            execl(VEXLINGS_BIN, VEXLINGS_BIN, "--headless", "--scene", "Empty", "--data-dir",
                  data.c_str(), "--report", report.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::filesystem::path store = tmp / "data" / "saved-keys.sqlite";
        for (int waited = 0; !std::filesystem::exists(store) && waited < START_WAIT_MS;
             waited += POLL_MS)
            usleep(POLL_MS * 1000);
        const bool started = std::filesystem::exists(store);
        usleep(useconds_t(runMs) * 1000);  // a few frames
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(started) << "the game did not start";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        if (WEXITSTATUS(status) == SIGNAL_EXIT && !std::filesystem::exists(report)) continue;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::ifstream in(report);
        auto json = nlohmann::json::parse(in);
        EXPECT_GT(json["frames"].get<int64_t>(), 0);
        return;
    }
    FAIL() << "no run reached its first frame in " << TRIES << " tries";
}

// SIGTERM at any moment of start-up (block set, store, first scene) ends the
// process soon: either start-up stops at once or the first frame sees it.
TEST(Cli, SigtermEndsTheRunAtAnyMomentOfStartUp) {
    constexpr int ROUNDS = 8, MAX_DELAY_US = 300'000, DEADLINE_MS = 5'000, POLL_MS = 10;
    constexpr int SIGNAL_EXIT = 128 + SIGTERM;
    TempDir tmp("sigterm-start");
    const std::string data = (tmp / "data").string();
    std::mt19937 rng(2727);
    for (int round = 0; round < ROUNDS; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            execl(VEXLINGS_BIN, VEXLINGS_BIN, "--headless", "--scene", "Game", "--view-distance",
                  "12", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        usleep(useconds_t(rng() % MAX_DELAY_US));
        kill(pid, SIGTERM);
        int status = 0, waited = 0;
        while (waitpid(pid, &status, WNOHANG) == 0 && waited < DEADLINE_MS) {
            usleep(POLL_MS * 1000);
            waited += POLL_MS;
        }
        if (waited >= DEADLINE_MS) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "round " << round << ": still running " << DEADLINE_MS << " ms after SIGTERM";
        }
        // Before main installs its handler the signal ends the process the default way.
        const bool ended = (WIFEXITED(status) &&
                            (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == SIGNAL_EXIT)) ||
                           (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        EXPECT_TRUE(ended) << "round " << round << ": status " << status;
    }
}

// The game killed at random moments of its first seconds, while it writes its
// first-start keys and stores thrown balls: every restart finds the store
// whole (nothing moved aside), and a last clean run has the first-start keys.
TEST(Cli, SigkillsAtRandomMomentsNeverDamageTheStore) {
    TempDir tmp("cli-sigkill");
    const std::string data = (tmp / "data").string(), script = (tmp / "throw.txt").string();
    {
        std::ofstream out(script);
        // Every 400 frames: five more balls from the offer (a store), then
        // throws (a store each).
        for (int f = 1200; f < 40'000; f += 400) {
            out << "at " << f << " click BallsPlus\nat " << f + 10
                << " click VexballsRewardedWatch\n";
            for (int t = f + 40; t < f + 400; t += 40) out << "at " << t << " tap Kaptoball\n";
        }
    }
    std::mt19937 rng(1313);
    for (int round = 0; round < 8; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            execl(VEXLINGS_BIN, VEXLINGS_BIN, "--headless", "--scene", "Game", "--data-dir",
                  data.c_str(), "--input-script", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        usleep(useconds_t(20'000 + rng() % 1'500'000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        Log log;
        log.SetEcho(false);
        SavedKeys keys(data, log);
        EXPECT_EQ(keys.mode(), SavedKeys::Mode::Stored) << "round " << round;
        EXPECT_TRUE(log.ring().empty()) << "round " << round << ": " << log.ring().front();
    }
    for (auto& e : std::filesystem::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos) << e.path();
    Result r = RunGame("--headless --scene Game --frames 1500 --data-dir " + data + " --report -");
    ASSERT_EQ(r.code, 0) << r.out;
    auto report = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(report["saved_keys"]["First_Time"], 1);
    EXPECT_GE(report["saved_keys"]["Balls"].get<int>(), 0);
    EXPECT_EQ(r.out.find("unusable"), std::string::npos) << r.out;
}
