#pragma once
#include <cstdint>
#include <optional>
#include <random>

// The one shared generator. Seeded from entropy unless a seed is given, so
// that every start makes a different world.
class Random {
public:
    explicit Random(std::optional<uint64_t> seed = std::nullopt);

    int Range(int min, int max);        // [min, max); min when the range is empty
    float Range(float min, float max);  // [min, max]
    float Value();                      // [0, 1]
    uint64_t seed() const { return seed_; }

private:
    uint64_t seed_;
    std::mt19937_64 gen_;
};
