/*
 * Runs OpenURL with a PATH that leads first to a fake xdg-open, or to no opener at all, and checks
 * the result and the arguments passed. PATH belongs to the whole process, so each test puts the
 * old value back after the call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "platform/Url.h"

namespace fs = std::filesystem;

// A stand-in opener records how it was called: shell syntax in the address
// must arrive as one plain argument.
TEST(OpenUrl, PassesTheAddressAsOneArgumentWithoutAShell) {
    TempDir tmp("url-opener");
    fs::path dir = tmp.path();
    fs::path log = dir / "args.txt";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << log.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // In a shell the & and ; would split this address, and its tail would create the file pwned,
    // whose absence is checked last.
    const std::string url =
        "https://play.example/store/apps/details?id=a.b&hl=ru;touch " + (dir / "pwned").string();
    bool ok = OpenURL(url);
    setenv("PATH", oldPath.c_str(), 1);

    EXPECT_TRUE(ok);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST(OpenUrl, MissingOpenerReportsFailure) {
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(OpenURL("https://example.org"));
    setenv("PATH", oldPath.c_str(), 1);
}
