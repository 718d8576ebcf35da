// vexlings: the game's entry point. Parses the flags, sets up the engine and
// its backend, loads the first scene and runs frames until told to stop.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>

#include "app/Options.h"
#include "app/Report.h"
#include "platform/CpuClock.h"
#include "platform/DataError.h"
#include "platform/Engine.h"
#include "platform/InputScript.h"
#include "platform/headless/HeadlessBackend.h"
#ifdef VEXLINGS_HAS_WINDOW
#include "platform/sdl/SdlBackend.h"
#endif
#include "scenes/SceneData.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "vexlings: %s\n", message.c_str());
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    Options opts;
    try {
        opts = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "vexlings: %s\n%s", e.what(), UsageText());
        return 2;
    }
    if (opts.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    EngineConfig config;
    config.seed = opts.seed;
    config.dataDir = opts.dataDir.empty() ? DefaultDataDir() : opts.dataDir;
    if (!opts.blocks.empty()) config.settings["blocks"] = opts.blocks;
    if (!opts.adsAppKey.empty()) config.settings["ads_app_key"] = opts.adsAppKey;
    if (!opts.storeUrl.empty()) config.settings["store_url"] = opts.storeUrl;
    Engine engine(config);
    RegisterScenes(engine);

    std::string sceneName = opts.scene.empty() ? DefaultSceneName(engine) : opts.scene;
    if (!engine.HasScene(sceneName)) {
        std::string known;
        for (auto& n : engine.SceneNames()) known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "vexlings: --scene: unknown scene \"%s\" (known: %s)\n%s",
                     sceneName.c_str(), known.c_str(), UsageText());
        return 2;
    }
    std::unique_ptr<InputScript> script;
    if (!opts.inputScript.empty()) {
        try {
            script = std::make_unique<InputScript>(InputScript::Load(opts.inputScript));
        } catch (const InputScriptError& e) {
            return Fail(std::string("--input-script: ") + e.what(), 2);
        }
        engine.inputSource = [&](Input& input, int64_t frame) { script->Apply(input, frame); };
    }
    if (opts.headless && !opts.screenshot.empty())
        return Fail("--screenshot: needs a window (not with --headless)", 2);
    std::unique_ptr<Backend> backend;
    if (opts.headless) {
        backend = CreateHeadlessBackend({opts.width, opts.height});
    } else {
#ifdef VEXLINGS_HAS_WINDOW
        WindowOptions window;
        window.width = opts.width;
        window.height = opts.height;
        window.fullscreen = opts.fullscreen;
        window.touch = opts.touch;
        window.screenshotPath = opts.screenshot;
        window.dataDir = config.dataDir;
        try {
            backend = CreateSdlBackend(window, engine);
        } catch (const std::exception& e) {
            return Fail(e.what(), 1);
        }
#else
        return Fail("this build has no window backend; run with --headless", 2);
#endif
    }
    engine.SetBackend(backend.get());
    if (opts.touch) engine.input.touchControlsShown = true;

    const bool fixedFrameTime = opts.headless || script || opts.dtGiven;
    RunStats stats;
    auto wall0 = std::chrono::steady_clock::now();
    double cpu0 = ProcessCpuSeconds();
    auto lastFrame = wall0;
    try {
        engine.LoadScene(sceneName);
        while (!gStop && !engine.quitRequested() && (!opts.frames || stats.frames < *opts.frames)) {
            double f0 = ThreadCpuSeconds();
            engine.frameStats = {};
            // A window runs in real time; headless frames all last --dt, and
            // so do scripted or --dt runs in a window, so they replay exactly.
            auto now = std::chrono::steady_clock::now();
            double dt = fixedFrameTime || stats.frames == 0
                            ? opts.dt
                            : std::chrono::duration<double>(now - lastFrame).count();
            lastFrame = now;
            engine.Frame(dt);
            stats.frameMs.push_back((ThreadCpuSeconds() - f0) * 1000.0);
            stats.drawCalls.push_back(engine.frameStats.drawCalls);
            stats.triangles.push_back(engine.frameStats.triangles);
            ++stats.frames;
        }
    } catch (const DataError& e) {
        return Fail(e.what(), 2);
    } catch (const std::exception& e) {
        return Fail(std::string("internal error: ") + e.what(), 1);
    }
    if (!opts.screenshot.empty() && !backend->SaveScreenshot(opts.screenshot))
        return Fail("--screenshot: cannot write " + opts.screenshot, 1);
    stats.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    stats.cpuSeconds = ProcessCpuSeconds() - cpu0;

    if (opts.report) {
        std::string error;
        if (!WriteReport(BuildReport(engine, stats), *opts.report, error)) return Fail(error, 1);
    }
    return 0;
}
