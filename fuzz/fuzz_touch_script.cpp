// An input script played on an engine with the touch controls up: scripted
// touches, pointers and clicks go through the touch layer and the GUI for a
// few frames. A bad script is InputScriptError; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/InputScript.h"
#include "ui/TouchControls.h"

namespace {
constexpr int64_t FRAMES = 8;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<InputScript> script;
    try {
        script = std::make_unique<InputScript>(InputScript::Parse(text, "fuzz.txt"));
    } catch (const InputScriptError&) {
        return 0;
    }
    EngineConfig config;
    config.seed = 1;
    config.echoLog = false;
    Engine engine(config);
    std::unique_ptr<Backend> backend = CreateHeadlessBackend();
    engine.SetBackend(backend.get());
    engine.RegisterScene(
        "Touch", [](Scene& s) { s.CreateObject("Controls").AddComponent<TouchControls>(); });
    engine.LoadScene("Touch");
    engine.input.touchControlsShown = true;
    engine.inputSource = [&](Input& input, int64_t frame) { script->Apply(input, frame); };
    // Scripts name frames far ahead; only the first few are played.
    for (int64_t f = 0; f < FRAMES; ++f) engine.Frame(1.0 / 60);
    engine.SetBackend(nullptr);
    return 0;
}
