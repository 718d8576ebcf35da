#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// Reads a whole data or script file named by the player, with a bound on its
// size so that a wrong path (a folder, /dev/zero, a huge file) gives a clear
// message instead of a hang or a run on memory; only regular files are read
// (a FIFO, device or socket is refused at once). On failure returns nullopt
// and sets `why` to a short reason ("is a folder, not a file", ...).
std::optional<std::string> ReadDataFile(const std::filesystem::path& file, size_t maxBytes,
                                        std::string& why);
