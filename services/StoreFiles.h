#pragma once
// Small file helpers shared by the SQLite stores (the saved keys and the
// kept world): both keep a damaged file aside under a suffixed name and
// tell damage from every other failure the same way.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace store_files {

inline std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

// Whether anything is there, a dangling link included.
inline bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Only these say the file itself is damaged; every other failure (read-only,
// locked, full disk, I/O) leaves the file where it is.
inline bool IsDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// How long a store waits on a lock another connection holds. In a browser
// page every connection is this program's own, on its one thread: waiting
// could never see the lock go and would only stall the frame.
inline int BusyTimeoutMs(int ms) {
#ifdef __EMSCRIPTEN__
    (void)ms;
    return 0;
#else
    return ms;
#endif
}

}  // namespace store_files
