#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

// The debug log: every line goes to stderr and into a ring the game can show.
class Log {
public:
    static constexpr size_t RING_SIZE = 256;

    void Debug(std::string_view line);
    void Warning(std::string_view line);
    void SetEcho(bool echo) { echo_ = echo; }

    const std::deque<std::string>& ring() const { return ring_; }
    size_t lineCount() const { return count_; }

private:
    void Push(std::string line);
    std::deque<std::string> ring_;
    size_t count_ = 0;
    bool echo_ = true;
};
