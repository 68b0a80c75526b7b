#include <gtest/gtest.h>

#include <vector>

#include "game/data/IntBoolDictionary.h"

namespace game {
namespace {

// The runtime's table sizes as entries are added one by one: 3 from the first entry, then the
// prime at or above twice the count each time the table is full.
TEST(IntBoolDictionary, GrowsItsTableAsTheRuntimeDoes) {
    const struct {
        int count;
        int hashSize;
    } kSteps[] = {{0, 0},   {1, 3},   {3, 3},   {4, 7},   {7, 7},    {8, 17},    {17, 17},
                  {18, 37}, {37, 37}, {38, 89}, {89, 89}, {90, 197}, {197, 197}, {198, 431}};
    IntBoolDictionary levels;
    int added = 0;
    for (const auto& step : kSteps) {
        while (added < step.count) levels.Set(added++, true);
        EXPECT_EQ(levels.HashSize(), step.hashSize) << step.count << " entries";
    }
}

TEST(IntBoolDictionary, CountsEveryChangeAndKeepsInsertionOrder) {
    IntBoolDictionary levels;
    levels.Set(5, true);
    levels.Set(-1, true);
    levels.Set(5, false);  // a present key: replaced in place, still a change
    levels.Set(2, true);
    EXPECT_EQ(levels.Version(), 4);
    EXPECT_EQ(levels.Keys(), (std::vector<std::int32_t>{5, -1, 2}));
    EXPECT_EQ(levels.Find(5), false);
    EXPECT_EQ(levels.Find(7), std::nullopt);
    EXPECT_TRUE(levels.ContainsKey(-1));
    EXPECT_EQ(levels.Count(), 3);
}

TEST(IntBoolDictionary, RebuildsFromSerialisedMembersOrRejectsThem) {
    const std::vector<IntBoolDictionary::Entry> pairs = {{0, true}, {1, true}, {2, false}};
    // A table of one bucket grows on the second entry, as the runtime's would.
    const auto small = IntBoolDictionary::FromSerialized(40, 1, pairs);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->HashSize(), 3);
    EXPECT_EQ(small->Version(), 40);
    EXPECT_EQ(small->Entries(), pairs);

    const auto empty = IntBoolDictionary::FromSerialized(7, 0, {});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->HashSize(), 0);
    EXPECT_EQ(empty->Version(), 7);

    EXPECT_FALSE(IntBoolDictionary::FromSerialized(0, -3, {}));
    EXPECT_FALSE(IntBoolDictionary::FromSerialized(0, 0, pairs));
    const std::vector<IntBoolDictionary::Entry> twice = {{4, true}, {4, true}};
    EXPECT_FALSE(IntBoolDictionary::FromSerialized(0, 3, twice));
}

}  // namespace
}  // namespace game
