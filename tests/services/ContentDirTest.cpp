/*
 * Checks which content folder ContentDirFor picks for a program's directory, given a build tree
 * and its source tree. A real folder layout is made first, then a table of program places is run
 * against it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "services/ContentDir.h"

namespace fs = std::filesystem;

// A prefix as `cmake --install` lays it out, a build tree and a source tree
// side by side; each case puts the program somewhere and asks for content.
TEST(ContentDir, InstalledDataWinsAndTheSourceTreeServesOnlyItsBuildTree) {
    TempDir tmp("content-dir");
    const fs::path prefix = tmp / "usr", build = tmp / "build", source = tmp / "src";
    // No share folder is made directly under `tmp`, so the `build2` and `elsewhere` cases expect a
    // path that does not exist.
    for (const fs::path& dir : {prefix / "bin", prefix / "share/vexlings/content", build / "tests",
                                tmp / "build2", tmp / "elsewhere", source / "content"})
        fs::create_directories(dir);
    const fs::path installed = prefix / "share/vexlings/content";
    // `build2` guards against comparing paths as plain text, where it would seem to lie in
    // `build`; the `..` case needs the path resolved first.
    struct Case {
        const char* what;
        fs::path programDir;
        fs::path expected;
    } cases[] = {
        {"installed program", prefix / "bin", installed},
        {"program in its build tree", build, source / "content"},
        {"test in a build sub-folder", build / "tests", source / "content"},
        {"a sibling whose name starts like the build tree", tmp / "build2",
         (tmp / "build2/../share/vexlings/content").lexically_normal()},
        {"copied elsewhere: names the missing installed folder", tmp / "elsewhere",
         (tmp / "share/vexlings/content").lexically_normal()},
        {"build tree reached through '..'", build / "tests/..", source / "content"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentDirFor(c.programDir, build, source), c.expected) << c.what;
    // Empty tree paths must not count as a parent of every program.
    EXPECT_EQ(ContentDirFor(tmp / "elsewhere", "", ""),
              (tmp / "share/vexlings/content").lexically_normal())
        << "no build tree known (a build outside CMake)";
}
