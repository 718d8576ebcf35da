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
    // Starts the sequence of `seed` over, as a new generator would.
    void Reseed(uint64_t seed);
    // Nothing drawn since the last seeding.
    bool untouched() const { return untouched_; }

private:
    uint64_t Next() {
        untouched_ = false;
        return gen_();
    }

    uint64_t seed_;
    std::mt19937_64 gen_;
    bool untouched_ = true;
};
