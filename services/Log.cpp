/*
 * Both levels end in Push, which echoes the line if asked and keeps the newest RING_SIZE lines.
 */
#include "services/Log.h"

#include <cstdio>

void Log::Debug(std::string_view line) { Push(std::string(line)); }

void Log::Warning(std::string_view line) { Push("warning: " + std::string(line)); }

void Log::Push(std::string line) {
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    ring_.push_back(std::move(line));
    if (ring_.size() > RING_SIZE) ring_.pop_front();
    // Lines dropped from the ring stay counted.
    ++count_;
}
