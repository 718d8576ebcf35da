/*
 * Checks that ReadDataFile returns the text of regular files up to a size limit and gives a reason
 * for everything else. The test makes one of each kind of file in a temporary folder, adds two
 * system devices, and runs them through one table.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "services/DataFile.h"

namespace {

// A bound Unix socket at `path`, closed with the test.
struct Socket {
    int fd = -1;
    explicit Socket(const std::filesystem::path& path) {
        fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The address was zeroed and its last byte is left alone, so the path stays terminated
        // even if it is cut short.
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        // On failure `fd` goes back to -1, which the test asserts on and the destructor skips.
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

// Only a regular file is read: a FIFO with no writer would block the open
// (and the game before its first frame) for ever, a device may never end.
TEST(DataFile, ReadsOnlyRegularFilesAndRefusesTheRestAtOnce) {
    TempDir tmp("data-file");
    std::ofstream(tmp / "plain.txt") << "at 0 tap E\n";
    std::ofstream(tmp / "empty.txt");
    // 2 MiB, twice the limit passed below.
    std::ofstream(tmp / "big.txt") << std::string(2 << 20, 'x');
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0600), 0);
    Socket socket(tmp / "sock");
    ASSERT_GE(socket.fd, 0);
    constexpr size_t MAX_BYTES = 1 << 20;
    // Opening a socket file fails with ENXIO, hence the `No such device or address` text for it.
    struct Case {
        std::filesystem::path path;
        const char* why;  // "" reads
        std::string text;
    } cases[] = {
        {tmp / "plain.txt", "", "at 0 tap E\n"},
        {tmp / "empty.txt", "", ""},
        {tmp / "big.txt", "is larger than 1 MiB", ""},
        {tmp.path(), "is a folder, not a file", ""},
        {tmp / "fifo", "is a pipe (FIFO), not a regular file", ""},
        {tmp / "sock", "cannot open: No such device or address", ""},
        {"/dev/null", "is a device, not a regular file", ""},
        {"/dev/zero", "is a device, not a regular file", ""},
        {tmp / "missing.txt", "cannot open: No such file or directory", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        std::optional<std::string> text = ReadDataFile(c.path, MAX_BYTES, why);
        EXPECT_EQ(why, c.why);
        // Text comes back exactly when no reason is given, so an empty file yields an empty
        // string, not a missing one.
        EXPECT_EQ(text.has_value(), *c.why == '\0');
        if (text) {
            EXPECT_EQ(*text, c.text);
        }
    }
}

}  // namespace
