// vexlings: the game's entry point. Parses the flags and runs the game: in a
// loop on the desktop, one frame per animation frame in a browser.
#include <csignal>
#include <cstdio>
#include <memory>

#include <unistd.h>

#include "app/GameRun.h"
#include "app/Options.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
#ifndef __EMSCRIPTEN__
volatile std::sig_atomic_t gStop = 0;
// Start-up (loading the world, opening the store) has no frame loop to see
// gStop, and nothing played yet to keep: a signal then ends the process.
volatile std::sig_atomic_t gStarting = 1;
constexpr int SIGNAL_EXIT_BASE = 128;  // the shell's code for "ended by a signal"
void OnSignal(int sig) {
    if (gStarting) _exit(SIGNAL_EXIT_BASE + sig);
    gStop = 1;
}
#else
// The page's loop outlives main, so the run lives here.
std::unique_ptr<GameRun> gRun;

// The page reads the report and screenshot files once told the exit code.
void TellPage(int code) {
    // clang-format off
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, code);
    // clang-format on
}

void WebFrame() {
    if (gRun->Step()) return;
    emscripten_cancel_main_loop();
    // The run stays: closing its window would blank the canvas, and the
    // page keeps showing the last frame.
    TellPage(gRun->Finish());
}
#endif
}  // namespace

int main(int argc, char** argv) {
    Options opts;
    try {
        opts = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "vexlings: %s\n%s", e.what(), UsageText());
#ifdef __EMSCRIPTEN__
        TellPage(2);
#endif
        return 2;
    }
    if (opts.help || opts.version) {
        std::fputs((opts.help ? HelpText() : VersionText()).c_str(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    gRun = std::make_unique<GameRun>(opts);
    if (auto code = gRun->Start()) {
        gRun.reset();
        TellPage(*code);
        return *code;
    }
    // The browser paces frames (requestAnimationFrame); main returns at once.
    emscripten_set_main_loop(WebFrame, 0, 0);
    return 0;
#else
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    GameRun run(opts);
    if (auto code = run.Start()) return *code;
    gStarting = 0;
    while (!gStop && run.Step()) {
    }
    return run.Finish();
#endif
}
