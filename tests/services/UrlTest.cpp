/*
 * Checks OpenURL by putting a shell script named xdg-open at the front of PATH, so the call
 * launches the script instead of the desktop's opener. The script writes what it saw to a file in
 * a temporary directory, and the test reads that file only after WaitForOpeners reports the opener
 * done. PATH belongs to the whole process, so each test puts the old value back straight after the
 * call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "services/Url.h"

namespace fs = std::filesystem;

// A stand-in opener records how it was called: shell syntax in the address
// must arrive as one plain argument.
TEST(OpenUrl, PassesTheAddressAsOneArgumentWithoutAShell) {
    TempDir tmp("url-opener");
    fs::path dir = tmp.path();
    fs::path log = dir / "args.txt";
    {
        std::ofstream script(dir / "xdg-open");
        // Writes the argument count, then the first argument, each on its own line. An address
        // split in two would change the leading 1.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << log.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // A shell would end the command at & and run the touch after the semicolon, creating the file
    // whose absence is checked last.
    const std::string url =
        "https://play.example/store/apps/details?id=a.b&hl=ru;touch " + (dir / "pwned").string();
    bool ok = OpenURL(url);
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(WaitForOpeners(std::chrono::seconds(10)));

    EXPECT_TRUE(ok);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

// The game goes on while the opener hangs: this opener waits for a file the
// test makes only after OpenURL has returned.
TEST(OpenUrl, DoesNotWaitForAHangingOpener) {
    TempDir tmp("url-hanging");
    fs::path go = tmp / "go", log = tmp / "log.txt";
    {
        std::ofstream script(tmp / "xdg-open");
        // 200 polls of 0.05 s give up after about 10 s, within the 20 s wait below. If OpenURL
        // waited for its opener, the log would say "timed out" rather than "released".
        script << "#!/bin/sh\nfor i in $(seq 200); do\n  if [ -e '" << go.string()
               << "' ]; then echo released > '" << log.string()
               << "'; exit 0; fi\n  sleep 0.05\ndone\necho 'timed out' > '" << log.string()
               << "'\n";
    }
    fs::permissions(tmp / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (tmp.path().string() + ":" + oldPath).c_str(), 1);
    bool ok = OpenURL("https://example.org");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(ok);
    // The temporary stream closes at the end of the statement, leaving the file the script polls
    // for.
    std::ofstream(go) << "go";
    EXPECT_TRUE(WaitForOpeners(std::chrono::seconds(20)));
    std::ifstream in(log);
    std::string said;
    std::getline(in, said);
    EXPECT_EQ(said, "released");
}

TEST(OpenUrl, MissingOpenerReportsFailure) {
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(OpenURL("https://example.org"));
    setenv("PATH", oldPath.c_str(), 1);
}
