#pragma once
// Where the game's bundled data (the block set) lives. An installed game
// (the package, `cmake --install`, the tarball) keeps it in the data folder
// beside its program; a program run from its build tree reads the source
// tree's content/ instead, so edits there show without a rebuild. A copied
// program finds neither and says where it looked.
#include <filesystem>

// $VEXLINGS_CONTENT_DIR if set, else ContentDirFor(the running program).
std::filesystem::path ContentDir();

// The content folder for a program in `programDir`: the installed one
// (`programDir`/<bin-to-data>/content) if it exists, the source tree's when
// the program sits in `buildDir`, else the installed one (missing, so the
// error names it).
std::filesystem::path ContentDirFor(const std::filesystem::path& programDir,
                                    const std::filesystem::path& buildDir,
                                    const std::filesystem::path& sourceDir);
