#include "services/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What a path that is not a regular file is, for the one-line error.
const char* NotARegularFile(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> ReadDataFile(const std::filesystem::path& file, size_t maxBytes,
                                        std::string& why) {
    // Non-blocking, so that opening a FIFO with no writer returns at once
    // instead of waiting for one; only a regular file is read after that.
    Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) {
        why = std::string("cannot open: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) {
        why = std::string("cannot open: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        why = NotARegularFile(st.st_mode);
        return std::nullopt;
    }
    auto tooLarge = [&] {
        why = "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
        return std::nullopt;
    };
    if (uintmax_t(st.st_size) > maxBytes) return tooLarge();
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("cannot be read: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
        // The file may grow while it is read.
        if (text.size() > maxBytes) return tooLarge();
    }
    return text;
}
