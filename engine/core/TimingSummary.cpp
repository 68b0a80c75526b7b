/*
 * Add files each value into a logarithmic bucket and tracks the exact extremes; Percentile walks
 * the cumulative counts to the wanted rank and answers with that bucket's middle.
 */
#include "engine/core/TimingSummary.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const double kRatio = (1.0 + TimingSummary::kRelativeError) / (1.0 - TimingSummary::kRelativeError);
const double kLogRatio = std::log(kRatio);

}  // namespace

// With a ratio near 1.01, value 2 is 69 whole steps above kLowest and lands in bucket 70, whose
// middle is about 2.004. The limit is tested before the cast, so an infinite value goes to the
// last bucket.
int TimingSummary::BucketOf(double value) {
    if (value < kLowest) return 0;
    const double steps = std::floor(std::log(value / kLowest) / kLogRatio);
    return steps >= kBuckets - 2 ? kBuckets - 1 : 1 + static_cast<int>(steps);
}

double TimingSummary::Middle(int bucket) {
    if (bucket == 0) return kLowest * 0.5;
    return kLowest * std::pow(kRatio, bucket - 1) * (1.0 + kRelativeError);
}

void TimingSummary::Add(double value) {
    // Negated so that NaN, which fails every comparison, becomes 0 too.
    if (!(value >= 0.0)) value = 0.0;
    if (count_ == 0) {
        min_ = max_ = value;
    } else {
        min_ = std::min(min_, value);
        max_ = std::max(max_, value);
    }
    ++count_;
    ++counts_[static_cast<std::size_t>(BucketOf(value))];
}

double TimingSummary::Percentile(double fraction) const {
    if (count_ == 0) return 0.0;
    const auto rank = std::min(static_cast<std::uint64_t>(std::llround(std::clamp(fraction, 0.0, 1.0) *
                                                                       static_cast<double>(count_ - 1))),
                               count_ - 1);
    if (rank == 0) return min_;
    if (rank == count_ - 1) return max_;
    std::uint64_t below = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        below += counts_[static_cast<std::size_t>(bucket)];
        // rank counts from zero, so its bucket is the first to bring below above it.
        if (below <= rank) continue;
        // The exact value lies between the smallest and the largest seen, and so does the answer.
        if (bucket == kBuckets - 1) return max_;
        return std::clamp(Middle(bucket), min_, max_);
    }
    return max_;
}

}  // namespace engine
