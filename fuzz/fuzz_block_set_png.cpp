// A block set whose atlas is a PNG file, both from the input: the bytes up to
// the first NUL are the block set's JSON, the rest is "atlas.png" beside it.
// It loads or throws its one-line error, never crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir =
        fs::temp_directory_path() / ("vexlings-fuzz-atlas-" + std::to_string(getpid()));
    static const bool made = fs::create_directories(dir) || fs::is_directory(dir);
    if (!made) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(data, 0, size);
    const size_t jsonSize = nul ? size_t(static_cast<const uint8_t*>(nul) - data) : size;
    {
        std::ofstream out(dir / "atlas.png", std::ios::binary | std::ios::trunc);
        if (nul) out.write(text + jsonSize + 1, std::streamsize(size - jsonSize - 1));
    }
    BlockSet set;
    try {
        LoadBlockSetText(set, std::string_view(text, jsonSize), "fuzz.json", dir);
    } catch (const BlockSetError&) {
    }
    return 0;
}
