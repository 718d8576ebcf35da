#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Command-line options of the game.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    double dt = 1.0 / 60.0;         // frame time of headless and replayed runs
    bool dtGiven = false;           // --dt given: every frame lasts dt, window or not
    std::optional<uint64_t> seed;
    std::string dataDir;                // empty: the default location
    std::string scene;                  // empty: the default scene
    std::optional<std::string> report;  // file, or "-" for stdout
    std::string blocks;                 // block set file; empty: the bundled one
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool touch = false;
    bool mute = false;                 // no sound device at all
    std::optional<int> volumePercent;  // none: the player's saved choice, else 100
    std::string screenshot;
    std::string inputScript;
    std::string adsAppKey;            // empty: the scene's default key
    std::string storeUrl;             // empty: the scene's default store address
    std::optional<int> viewDistance;  // chunk columns streamed; none: the player's setting
    std::optional<int> horizon;       // blocks of far terrain; none: the player's setting
    std::optional<int> threads;       // world worker threads; none: hardware - 1
    std::string pacing;               // "frames" or "budget"; empty: by the run's kind
    // Column the player starts on (a developer's shortcut); none: the origin.
    std::optional<std::pair<int, int>> start;
    // A kept world's file: continued if it holds one, else made; empty: the
    // data directory's, kept only when the player asks.
    std::string world;
    bool help = false;
    bool version = false;
};

// Throws std::invalid_argument with a one-line message naming the flag.
Options ParseOptions(const std::vector<std::string>& args);
// The synopsis, shown with a flag error.
const char* UsageText();
// --help: the synopsis, then one line per flag with its default.
std::string HelpText();
// --version: "vexlings X.Y.Z".
std::string VersionText();
std::string DefaultDataDir();
