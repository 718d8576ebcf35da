// The block-set loader on arbitrary text: it either loads or throws its
// one-line error, never crashes or runs away with memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    BlockSet set;
    try {
        LoadBlockSetText(set, text, "fuzz.json");
    } catch (const BlockSetError&) {
    }
    return 0;
}
