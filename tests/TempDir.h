#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// A fresh directory of this test process's own under the build's test-tmp,
// removed again when it goes out of scope. ctest runs every test as its own
// process side by side, so two tests never share a file or folder.
class TempDir {
public:
    explicit TempDir(const std::string& name)
        : path_(std::filesystem::path(VEXLINGS_TEST_TMP) /
                (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count_))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
    static inline int count_ = 0;
    std::filesystem::path path_;
};
