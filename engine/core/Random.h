#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine-wide random generator. Seeded from the command line for repeatable runs.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);

    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
