#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace {
struct Outcome {
    int code = -1;
    std::string out;
};

Outcome Shell(const std::string& command) {
    Outcome r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

nlohmann::json ReportOf(const Outcome& r) {
    const size_t brace = r.out.find('{');
    return nlohmann::json::parse(brace == std::string::npos ? "" : r.out.substr(brace), nullptr,
                                 false);
}
}  // namespace

// `cmake --install` into a fresh prefix gives a game that runs from there
// (its content found beside it, not in this tree), with its desktop entry,
// icons, metainfo and licences, and makes the same world as the build's.
TEST(Install, InstalledGameRunsFromItsPrefixAndMakesTheSameWorld) {
    TempDir tmp("install");
    const fs::path prefix = tmp / "prefix";
    Outcome install = Shell(std::string(VEXLINGS_CMAKE) + " --install " + VEXLINGS_BUILD_DIR +
                            " --prefix " + prefix.string());
    ASSERT_EQ(install.code, 0) << install.out;
    for (const char* file :
         {"bin/vexlings", "share/vexlings/content/blocks.json",
          "share/applications/com.vexlings.game.desktop",
          "share/metainfo/com.vexlings.game.metainfo.xml",
          "share/icons/hicolor/256x256/apps/com.vexlings.game.png",
          "share/icons/hicolor/48x48/apps/com.vexlings.game.png", "share/doc/vexlings/LICENSE",
          "share/doc/vexlings/THIRD-PARTY-NOTICES.txt"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;

    // The installed program is moved away from its install prefix's path
    // too: a copy of the whole prefix must still find its data.
    const fs::path moved = tmp / "moved";
    fs::rename(prefix, moved);
    const std::string args =
        " --headless --scene Game --seed 5 --frames 120 --report - --data-dir ";
    Outcome installed =
        Shell("cd / && env -u VEXLINGS_CONTENT_DIR " + (moved / "bin/vexlings").string() + args +
              (tmp / "data-installed").string());
    ASSERT_EQ(installed.code, 0) << installed.out;
    Outcome built = Shell(std::string(VEXLINGS_BIN) + args + (tmp / "data-built").string());
    ASSERT_EQ(built.code, 0) << built.out;
    const nlohmann::json a = ReportOf(installed), b = ReportOf(built);
    ASSERT_TRUE(a.contains("world_hash") && b.contains("world_hash"));
    EXPECT_EQ(a["world_hash"], b["world_hash"]);
}

// A copy of the program alone has no content beside it: one line names where
// it looked, exit 2. It goes outside the build tree (which would lend it the
// source tree's content), so into a folder of the system's own.
TEST(Install, ProgramCopiedWithoutItsDataSaysWhereItLooked) {
    std::string pattern = (fs::temp_directory_path() / "vexlings-copy-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    struct Removed {
        fs::path path;
        ~Removed() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } tmpDir{pattern};
    const fs::path& tmp = tmpDir.path;
    fs::create_directories(tmp / "bin");
    fs::copy_file(VEXLINGS_BIN, tmp / "bin/vexlings");
    Outcome r = Shell("env -u VEXLINGS_CONTENT_DIR " + (tmp / "bin/vexlings").string() +
                      " --headless --frames 1 --data-dir " + (tmp / "data").string());
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find((tmp / "share/vexlings/content/blocks.json").string() + ": cannot open"),
              std::string::npos)
        << r.out;
}
