#include "services/Random.h"

#include <cstdint>

namespace {
uint64_t EntropySeed() {
    std::random_device rd;
    return (uint64_t(rd()) << 32) ^ rd();
}
}  // namespace

Random::Random(std::optional<uint64_t> seed) : seed_(seed ? *seed : EntropySeed()), gen_(seed_) {}

void Random::Reseed(uint64_t seed) {
    seed_ = seed;
    gen_.seed(seed);
    untouched_ = true;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Width in 64 bits: [INT_MIN, INT_MAX) must not overflow.
    uint64_t width = uint64_t(int64_t(max) - int64_t(min));
    // Not std::uniform_int_distribution: its algorithm is the standard
    // library's own, and the browser build's library draws other numbers.
    // Rejecting the top 2^64 mod width draws keeps every value equally likely.
    const uint64_t excess = (UINT64_MAX % width + 1) % width;
    uint64_t x = Next();
    while (excess != 0 && x > UINT64_MAX - excess) x = Next();
    return int(int64_t(min) + int64_t(x % width));
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Closed range: scale a closed [0, 1] sample.
    float t = Value();
    float v = min + (max - min) * t;
    return v > max ? max : (v < min ? min : v);
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1.
    uint64_t bits = Next() >> 40;
    return float(double(bits) / double((1u << 24) - 1));
}
