/*
 * Reads a file in 64 KiB pieces and checks the total after each, so an endless input stops soon
 * after passing maxBytes.
 */
#include "platform/DataFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

std::optional<std::string> ReadDataFile(const std::filesystem::path& file, size_t maxBytes,
                                        std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        why = "is a folder, not a file";
        return std::nullopt;
    }
    // Cleared so that an older error is not reported as the reason.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = std::string("cannot open: ") + (errno ? std::strerror(errno) : "unknown error");
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    // The last, shorter piece makes read fail, but gcount still tells how many bytes arrived.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        if (text.size() > maxBytes) {
            why = "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
            return std::nullopt;
        }
    }
    if (in.bad()) {
        why = "cannot be read";
        return std::nullopt;
    }
    return text;
}
