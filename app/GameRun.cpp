#include "app/GameRun.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/InputScript.h"
#include "generation/LoadState.h"
#include "services/CpuClock.h"
#include "services/DataError.h"
#include "services/Url.h"
#include "shell/PauseGUI.h"
#include "shell/WorldKeeper.h"
#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"
#ifdef VEXLINGS_HAS_WINDOW
#include "backends/sdl/SdlBackend.h"
#endif
#include "scenes/SceneData.h"

namespace {
constexpr std::chrono::milliseconds OPENER_GRACE{2000};
constexpr const char* WORLD_FILE = "world.sqlite";

// Returns the code it was given, so a caller can print and leave in one statement. Callers use 2
// for bad options, bad data or no display, and 1 for other failures.
int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "vexlings: %s\n", message.c_str());
    return code;
}
}  // namespace

GameRun::GameRun(Options options) : opts_(std::move(options)) {}

// The backend goes first (members end in reverse order), as it always has.
GameRun::~GameRun() = default;

std::optional<int> GameRun::Start() {
    start_ = std::chrono::steady_clock::now();
    if (std::string error; opts_.report && !CanWriteOutput("--report", *opts_.report, error))
        return Fail(error, 2);
    if (std::string error;
        !opts_.screenshot.empty() && !CanWriteOutput("--screenshot", opts_.screenshot, error))
        return Fail(error, 2);
    if (std::error_code ec; !opts_.dataDir.empty() && std::filesystem::exists(opts_.dataDir, ec) &&
                            !std::filesystem::is_directory(opts_.dataDir, ec))
        return Fail("--data-dir: " + opts_.dataDir + " is not a folder", 2);
    EngineConfig config;
    config.seed = opts_.seed;
    config.dataDir = opts_.dataDir.empty() ? DefaultDataDir() : opts_.dataDir;
    GameSettings& settings = config.settings;
    settings.blocks = opts_.blocks;
    settings.adsAppKey = opts_.adsAppKey;
    settings.storeUrl = opts_.storeUrl;
    settings.viewDistance = opts_.viewDistance;
    settings.horizon = opts_.horizon;
    settings.threads = opts_.threads;
    if (opts_.start) settings.start = glm::ivec2(opts_.start->first, opts_.start->second);
    // Runs with a fixed frame time (headless, scripted, --dt) step the world
    // by frames, so they replay exactly; play in a window keeps to a time
    // budget per frame.
    const bool framePaced = opts_.headless || !opts_.inputScript.empty() || opts_.dtGiven;
    const bool budget = !opts_.pacing.empty() ? opts_.pacing == "budget" : !framePaced;
    settings.pacing = budget ? WorldPacing::Budget : WorldPacing::Frames;
    engine_ = std::make_unique<Engine>(config);
    Engine& engine = *engine_;
    // The flag wins over what the player chose in the pause panel last time.
    const int volume = opts_.volumePercent.value_or(engine.keys.GetInt(PauseGUI::VOLUME_KEY, 100));
    engine.audio.SetVolume(float(volume) / 100.0f);
    engine.audio.SetMuted(opts_.mute);
    if (!opts_.world.empty()) {
        // SQLite must never be handed a pipe or a device.
        std::error_code ec;
        const auto status = std::filesystem::status(opts_.world, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            return Fail("--world: " + opts_.world + " is not a regular file", 2);
        keeping_.continueNext = keeping_.keepNew = true;
    }
    keeping_.file = std::make_unique<KeptWorldFile>(
        opts_.world.empty() ? config.dataDir / WORLD_FILE : std::filesystem::path(opts_.world),
        engine.log);
    RegisterScenes(engine, &keeping_);

    // A kept world is for playing in: --world opens the game itself.
    const std::string defaultScene = opts_.world.empty() ? DefaultSceneName(engine) : "Game";
    std::string sceneName = opts_.scene.empty() ? defaultScene : opts_.scene;
    if (!engine.HasScene(sceneName)) {
        std::string known;
        for (auto& n : engine.SceneNames()) known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "vexlings: --scene: unknown scene \"%s\" (known: %s)\n%s",
                     sceneName.c_str(), known.c_str(), UsageText());
        return 2;
    }
    // Every scene reads the block set here, the menu too: a run must not
    // look fine until Start is pressed and then fail on the file.
    try {
        BlockSet check;
        LoadBlockSet(check, BlockSetPath(engine));
    } catch (const BlockSetError& e) {
        return Fail(e.what(), 2);  // names the file, as the atlas tool does
    }
    if (!opts_.inputScript.empty()) {
        try {
            script_ = std::make_unique<InputScript>(InputScript::Load(opts_.inputScript));
        } catch (const InputScriptError& e) {
            return Fail(std::string("--input-script: ") + e.what(), 2);
        }
        engine.inputSource = [this](Input& input, int64_t frame) { script_->Apply(input, frame); };
    }
    if (opts_.headless && !opts_.screenshot.empty())
        return Fail("--screenshot: needs a window (not with --headless)", 2);
    if (opts_.headless) {
        backend_ = CreateHeadlessBackend({opts_.width, opts_.height});
    } else {
#ifdef VEXLINGS_HAS_WINDOW
        WindowOptions window;
        window.width = opts_.width;
        window.height = opts_.height;
        window.fullscreen = opts_.fullscreen;
        window.touch = opts_.touch;
        window.mute = opts_.mute;
        window.screenshotPath = opts_.screenshot;
        window.dataDir = config.dataDir;
        // An endless run on an invisible window is no use to anyone.
        window.needDisplay = !opts_.frames;
        try {
            backend_ = CreateSdlBackend(window, engine);
        } catch (const NoDisplayError& e) {
            return Fail(e.what(), 2);
        } catch (const std::exception& e) {
            return Fail(e.what(), 1);
        }
#else
        return Fail("this build has no window backend; run with --headless", 2);
#endif
    }
    engine.SetBackend(backend_.get());
    if (opts_.touch) engine.input.touchControlsShown = true;

    wall0_ = lastFrame_ = std::chrono::steady_clock::now();
    cpu0_ = ProcessCpuSeconds();
    try {
        engine.LoadScene(sceneName);
    } catch (const DataError& e) {
        return Fail(e.what(), 2);
    } catch (const std::exception& e) {
        return Fail(std::string("internal error: ") + e.what(), 1);
    }
    return std::nullopt;
}

bool GameRun::Step() {
    Engine& engine = *engine_;
    if (failed_ || stop_ || engine.quitRequested() ||
        (opts_.frames && stats_.frames >= *opts_.frames))
        return false;
    try {
        double f0 = ThreadCpuSeconds();
        engine.frameStats = {};
        // A window runs in real time; headless frames all last --dt, and
        // so do scripted or --dt runs in a window, so they replay exactly.
        const bool fixedFrameTime = opts_.headless || script_ || opts_.dtGiven;
        auto now = std::chrono::steady_clock::now();
        const double interval = std::chrono::duration<double>(now - lastFrame_).count();
        if (stats_.frames > 0) stats_.frameIntervalMs.Add(interval * 1000.0);
        double dt = fixedFrameTime || stats_.frames == 0 ? opts_.dt : interval;
        lastFrame_ = now;
        engine.Frame(dt);
        const double frameMs = (ThreadCpuSeconds() - f0) * 1000.0;
        stats_.frameMs.Add(frameMs);
        if (stats_.loadEndWallSeconds) stats_.playedFrameMs.Add(frameMs);
        stats_.drawCalls.Add(engine.frameStats.drawCalls);
        stats_.drawRanges.Add(engine.frameStats.drawRanges);
        stats_.triangles.Add(double(engine.frameStats.triangles));
        ++stats_.frames;
        if (!stats_.loadEndWallSeconds && LoadState::Ended(engine.scene())) {
            stats_.loadEndWallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        }
    } catch (const DataError& e) {
        failed_ = Fail(e.what(), 2);
        return false;
    } catch (const std::exception& e) {
        failed_ = Fail(std::string("internal error: ") + e.what(), 1);
        return false;
    }
    return true;
}

int GameRun::Finish() {
    if (failed_) return *failed_;
    if (!opts_.screenshot.empty() && !backend_->SaveScreenshot(opts_.screenshot))
        return Fail("--screenshot: cannot write " + opts_.screenshot, 1);
    stats_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0_).count();
    stats_.cpuSeconds = ProcessCpuSeconds() - cpu0_;
    // The world as it is at the end, before the report tells of it.
    if (WorldKeeper* keeper = engine_->scene().FindObjectOfType<WorldKeeper>()) keeper->Flush(true);
    if (opts_.report) {
        std::string error;
        if (!WriteReport(BuildReport(*engine_, stats_, &keeping_), *opts_.report, error))
            return Fail(error, 1);
    }
    // A store page just asked for gets a moment to open; a hanging opener is left.
    WaitForOpeners(OPENER_GRACE);
    return 0;
}
