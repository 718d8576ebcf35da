#include "services/ContentDir.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

// The build passes these for this file alone; the defaults keep a build
// without them (a plain compiler run) working from an install.
#ifndef VEXLINGS_DATA_FROM_BIN
#define VEXLINGS_DATA_FROM_BIN "../share/vexlings"
#endif
#ifndef VEXLINGS_BUILD_DIR
#define VEXLINGS_BUILD_DIR ""
#endif
#ifndef VEXLINGS_SOURCE_DIR
#define VEXLINGS_SOURCE_DIR ""
#endif

namespace fs = std::filesystem;

namespace {
// Whether `path` is `dir` or lies under it (both made absolute and plain).
bool Inside(const fs::path& path, const fs::path& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path d = fs::weakly_canonical(dir, ec);
    if (ec) return false;
    auto [dirEnd, pathAt] = std::mismatch(d.begin(), d.end(), p.begin(), p.end());
    (void)pathAt;
    return dirEnd == d.end();
}
}  // namespace

fs::path ContentDirFor(const fs::path& programDir, const fs::path& buildDir,
                       const fs::path& sourceDir) {
    const fs::path installed = (programDir / VEXLINGS_DATA_FROM_BIN / "content").lexically_normal();
    std::error_code ec;
    if (fs::is_directory(installed, ec)) return installed;
    if (!sourceDir.empty() && Inside(programDir, buildDir)) return sourceDir / "content";
    return installed;
}

fs::path ContentDir() {
    if (const char* env = std::getenv("VEXLINGS_CONTENT_DIR"); env && *env) return env;
#ifdef __EMSCRIPTEN__
    return "/content";  // the page's preloaded files
#else
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    const fs::path programDir = ec ? fs::current_path(ec) : program.parent_path();
    return ContentDirFor(programDir, VEXLINGS_BUILD_DIR, VEXLINGS_SOURCE_DIR);
#endif
}
