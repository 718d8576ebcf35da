// PNG loading on arbitrary file bytes: an image within the size limit, or
// the loader's one-line error; never a crash, a hang or a huge allocation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/Texture.h"

namespace fs = std::filesystem;

namespace {
constexpr int MAX_SIDE = 256;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path file =
        fs::temp_directory_path() / ("vexlings-fuzz-png-" + std::to_string(getpid()) + ".png");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    try {
        auto tex = Texture::LoadPng(file, MAX_SIDE);
        if (!tex || tex->width <= 0 || tex->height <= 0 || tex->width > MAX_SIDE ||
            tex->height > MAX_SIDE ||
            tex->rgba.size() != size_t(tex->width) * size_t(tex->height) * 4)
            __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
