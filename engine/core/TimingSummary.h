#pragma once

#include <array>
#include <cstdint>

namespace engine {

// A fixed-size summary of a long series of durations (frame times): it keeps a count in each of
// a set of fine buckets, not the values, so that it takes the same memory after an hour as
// after a second and adding a value never allocates. Percentiles are those of the sorted
// series, with the rank rounded to the nearest (as std::lround(fraction * (count - 1))), within
// kRelativeError of the exact value for values from kLowest to kHighest; below kLowest within
// kLowest, above kHighest the largest value seen. The first and the last are exact.
class TimingSummary {
public:
    static constexpr double kLowest = 1.0;     // the unit of the values (microseconds for frames)
    static constexpr double kHighest = 1.0e8;  // 100 s in microseconds
    static constexpr double kRelativeError = 0.005;

    // value >= 0; a negative or not-a-number value counts as 0.
    void Add(double value);
    // fraction 0 to 1; 0 when nothing was added.
    double Percentile(double fraction) const;
    std::uint64_t Count() const { return count_; }
    double Min() const { return count_ == 0 ? 0.0 : min_; }
    double Max() const { return count_ == 0 ? 0.0 : max_; }

    // Bucket 0 holds [0, kLowest); bucket i >= 1 holds [a, a * r) with a = kLowest * r^(i-1)
    // and r = (1 + e) / (1 - e), so that a * (1 + e) is within e of every value in it; the last
    // holds everything from kLowest * r^(kBuckets - 2), beyond kHighest, up. 15 kB in all.
    static constexpr int kBuckets = 1845;

private:
    static int BucketOf(double value);
    static double Middle(int bucket);

    std::array<std::uint64_t, kBuckets> counts_{};
    std::uint64_t count_ = 0;
    double min_ = 0.0;
    double max_ = 0.0;
};

}  // namespace engine
