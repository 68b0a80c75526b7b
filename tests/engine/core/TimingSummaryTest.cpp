#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/TimingSummary.h"

namespace engine::testing {
namespace {

// The figure the report gave from the whole list, sorted: the value at the rounded rank.
double ExactPercentile(const std::vector<double>& values, double fraction) {
    const auto index =
        static_cast<std::size_t>(std::lround(fraction * static_cast<double>(values.size() - 1)));
    return values[std::min(index, values.size() - 1)];
}

// Frame times as a battle gives them: most near 15 µs, a long tail, and now and then a
// load of some milliseconds.
std::vector<double> FrameTimes(std::size_t count) {
    std::mt19937 random(27);
    std::lognormal_distribution<double> frame(std::log(15.0), 0.45);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::vector<double> values(count);
    for (double& value : values)
        value = chance(random) < 0.002 ? 2000.0 + 6000.0 * chance(random) : frame(random);
    return values;
}

TEST(TimingSummary, PercentilesOfAKnownSeriesAreWithinTheStatedErrorOfTheExactOnes) {
    std::vector<double> values = FrameTimes(200000);
    TimingSummary summary;
    for (double value : values) summary.Add(value);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(summary.Count(), values.size());
    for (double fraction : {0.0, 0.01, 0.25, 0.5, 0.9, 0.99, 0.999, 1.0}) {
        SCOPED_TRACE(fraction);
        const double exact = ExactPercentile(values, fraction);
        EXPECT_NEAR(summary.Percentile(fraction), exact,
                    exact * TimingSummary::kRelativeError * (1.0 + 1e-9));
    }
    // The ends are the values themselves.
    EXPECT_EQ(summary.Percentile(0.0), values.front());
    EXPECT_EQ(summary.Percentile(1.0), values.back());
}

// Every value once, swept across the whole range: each is its own median.
TEST(TimingSummary, EverySingleValueFromTheLowestToTheHighestComesBackWithinTheError) {
    for (double value = TimingSummary::kLowest; value < TimingSummary::kHighest; value *= 1.37) {
        TimingSummary summary;
        summary.Add(value);
        summary.Add(value * 2.0);
        summary.Add(value * 0.5);
        SCOPED_TRACE(value);
        EXPECT_NEAR(summary.Percentile(0.5), value, value * TimingSummary::kRelativeError * (1.0 + 1e-9));
    }
}

TEST(TimingSummary, TheEdgesOfTheRange) {
    TimingSummary empty;
    EXPECT_EQ(empty.Percentile(0.5), 0.0);
    EXPECT_EQ(empty.Count(), 0u);

    TimingSummary small;  // below the unit: within one unit
    for (double value : {0.1, 0.2, 0.3, 0.4, 0.9}) small.Add(value);
    EXPECT_NEAR(small.Percentile(0.5), 0.3, TimingSummary::kLowest);
    EXPECT_EQ(small.Percentile(1.0), 0.9);

    TimingSummary huge;  // beyond the range: the largest seen
    for (double value : {10.0, 5.0e8, 2.0e9}) huge.Add(value);
    EXPECT_EQ(huge.Percentile(1.0), 2.0e9);
    EXPECT_EQ(huge.Percentile(0.5), 2.0e9);  // the overflow bucket has no middle of its own

    TimingSummary bad;  // what no clock gives counts as nothing
    bad.Add(-5.0);
    bad.Add(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(bad.Count(), 2u);
    EXPECT_EQ(bad.Max(), 0.0);
    EXPECT_EQ(bad.Percentile(0.5), 0.0);
}

}  // namespace
}  // namespace engine::testing
