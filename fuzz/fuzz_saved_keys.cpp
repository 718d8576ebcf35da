// The saved-key store opening a damaged file: whatever the bytes, the store
// opens (moving a damaged file aside, or reading it), answers look-ups and
// takes stores, and never crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "services/Log.h"
#include "services/SavedKeys.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir =
        fs::temp_directory_path() / ("vexlings-fuzz-keys-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "saved-keys.sqlite", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Log log;
    log.SetEcho(false);
    {
        SavedKeys keys(dir, log);
        (void)keys.GetInt("Level", 1);
        (void)keys.All();
        keys.SetInt("Level", 5);
        if (keys.GetInt("Level") != 5 || keys.All()["Level"] != 5) __builtin_trap();
    }
    fs::remove_all(dir);
    return 0;
}
