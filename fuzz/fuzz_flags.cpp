// The flag parser on arbitrary argument lists (one argument a line): it
// either gives options or throws its one-line invalid_argument.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            args.emplace_back();
        else
            args.back() += char(data[i]);
    }
    try {
        Options o = ParseOptions(args);
        if (o.dt <= 0 || (o.frames && *o.frames < 1)) __builtin_trap();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
