// The input-script parser on arbitrary text, and a parsed script played
// for a few frames: errors are InputScriptError, nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Input.h"
#include "engine/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        InputScript script = InputScript::Parse(text, "fuzz.txt");
        Input input;
        for (int64_t frame = 0; frame < 4; ++frame) script.Apply(input, frame);
    } catch (const InputScriptError&) {
    }
    return 0;
}
