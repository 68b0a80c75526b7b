/*
 * Checks PlayerDataFormat from three sides: stored runtime files, round trips of generated
 * records, and streams built by hand with one thing altered. Build turns a Shape into bytes record
 * by record, so a bad case only edits the Shape and names a piece of the error text Read must
 * give. The last test loads the unaltered Shape, which shows that a rejection comes from the edit
 * and not from Build itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serial/NrbfWriter.h"
#include "game/data/PlayerDataFormat.h"
#include "tests/game/data/SaveFixtures.h"

namespace game {
namespace {

using testing::FixturePath;
using testing::FixtureRecord;
using testing::ReadBytes;

// Files written by the runtime's binary formatter load field for field; for the ones written
// with member types, our writer reproduces them byte for byte.
class RuntimeFile : public ::testing::TestWithParam<const char*> {};

TEST_P(RuntimeFile, LoadsAndIsWrittenIdentically) {
    const std::string name = GetParam();
    const auto bytes = ReadBytes(FixturePath(name + ".save"));
    const PlayerData expected = FixtureRecord(name);
    std::string error;
    const auto loaded = PlayerDataFormat::Read(bytes, error);
    // Asserted rather than expected, because the next line dereferences loaded, which is empty
    // after a failed read.
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(*loaded, expected);
    if (name != "runtime-untyped") {
        EXPECT_EQ(PlayerDataFormat::Write(expected, testing::kFixtureLibrary), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RuntimeFile,
                         ::testing::Values("runtime-defaults", "runtime-won-first", "runtime-forty",
                                           "runtime-negative", "runtime-untyped"),
                         [](const auto& param) {
                             std::string text = param.param;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "runtime-won-first" becomes "runtimewonfirst".
                             std::erase(text, '-');
                             return text;
                         });

TEST(PlayerDataFormat, WriteThenReadReproducesEveryField) {
    for (const int count : {0, 1, 40}) {
        const PlayerData data = testing::WithLevels(count);
        std::string error;
        const auto loaded =
            PlayerDataFormat::Read(PlayerDataFormat::Write(data, "Game, Version=1.2.3.4"), error);
        ASSERT_TRUE(loaded) << count << ": " << error;
        EXPECT_EQ(*loaded, data) << count;
        // Compares the key sequence by itself, so this check does not depend on how two records
        // compare.
        EXPECT_EQ(loaded->levels.Keys(), data.levels.Keys());
    }
}

// A PlayerData stream with one thing changed: the layout a runtime writes, with knobs.
struct Shape {
    std::string rootName = "PlayerData";
    std::vector<std::string> members = {"coins", "lightning", "thunder", "levels", "guided", "win"};
    std::int32_t levelsRef = 3;  // 0 writes a null
    std::string dictionaryName =
        "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[System.Boolean, mscorlib]]";
    std::int32_t hashSize = 3;
    // False drops both the member's declaration and its value, which must go together; array 5 is
    // still written, with nothing referring to it.
    bool pairsMember = true;
    // 5 is the id of the pair array. 3 would hit the dictionary itself, and 77 is an id that no
    // record has.
    std::int32_t pairsRef = 5;
    std::vector<IntBoolDictionary::Entry> pairs = {{0, true}, {1, true}};
};

// Ids are fixed: root 1, library 2, dictionary 3, comparer 4, pair array 5, pairs from -6
// downwards. A reference may name an id that is defined later, so the root can point at 3 before
// the dictionary is written. The references come from the Shape while the ids do not, which lets a
// case aim one at the wrong object.
std::vector<std::uint8_t> Build(const Shape& shape) {
    using engine::NrbfPrimitive;
    using engine::NrbfTypeInfo;
    engine::NrbfWriter out;
    out.Header(1);
    out.Library(2, "Game");
    engine::NrbfClassInfo root;
    root.name = shape.rootName;
    root.libraryId = 2;
    root.memberNames = shape.members;
    // A name not listed here counts as Int32, so an added "gems" gets a proper type and value and
    // only its name is wrong. The value loop below must make the same choices, because primitive
    // values in the stream carry no type of their own.
    for (const auto& member : shape.members) {
        root.memberTypes.push_back(member == "levels" ? NrbfTypeInfo::SystemClass(shape.dictionaryName)
                                   : member == "guided" || member == "win"
                                       ? NrbfTypeInfo::Of(NrbfPrimitive::Boolean)
                                       : NrbfTypeInfo::Of(NrbfPrimitive::Int32));
    }
    out.Class(1, root);
    for (const auto& member : shape.members) {
        if (member == "levels") {
            shape.levelsRef == 0 ? out.ObjectNull() : out.MemberReference(shape.levelsRef);
        } else if (member == "guided" || member == "win") {
            out.Boolean(true);
        } else {
            out.Int32(7);
        }
    }
    engine::NrbfClassInfo dictionary;
    dictionary.name = shape.dictionaryName;
    // The values after Class(3, ...) must follow this order: 2 for Version, a reference to 4 for
    // Comparer, the hash size, then the pairs if declared.
    dictionary.memberNames = {"Version", "Comparer", "HashSize"};
    dictionary.memberTypes = {NrbfTypeInfo::Of(NrbfPrimitive::Int32),
                              NrbfTypeInfo::Simple(engine::NrbfBinaryType::Object),
                              NrbfTypeInfo::Of(NrbfPrimitive::Int32)};
    if (shape.pairsMember) {
        dictionary.memberNames.push_back("KeyValuePairs");
        dictionary.memberTypes.push_back(NrbfTypeInfo::Simple(engine::NrbfBinaryType::Object));
    }
    out.Class(3, dictionary);
    out.Int32(2);
    out.MemberReference(4);
    out.Int32(shape.hashSize);
    if (shape.pairsMember) out.MemberReference(shape.pairsRef);
    engine::NrbfClassInfo comparer;
    comparer.name = "Comparer";
    out.Class(4, comparer);
    // Exactly this many elements must follow the array record; the loop below runs over the same
    // pairs and so keeps the two in step.
    const std::int32_t lengths[] = {static_cast<std::int32_t>(shape.pairs.size())};
    out.BinaryArray(5, engine::NrbfArrayShape::Single, lengths, {}, NrbfTypeInfo::SystemClass("Pair"));
    engine::NrbfClassInfo pair;
    pair.name = "Pair";
    pair.memberNames = {"key", "value"};
    pair.memberTypes = {NrbfTypeInfo::Of(NrbfPrimitive::Int32), NrbfTypeInfo::Of(NrbfPrimitive::Boolean)};
    std::int32_t id = -6;
    for (const auto& [key, value] : shape.pairs) {
        // The first pair carries the class description and later ones point back to it: two pairs
        // become Class(-6) and ClassWithId(-7, -6). Counting down keeps these ids clear of the
        // positive ones.
        id == -6 ? out.Class(id, pair) : out.ClassWithId(id, -6);
        out.Int32(key);
        out.Boolean(value);
        --id;
    }
    out.MessageEnd();
    return out.Take();
}

// The change edits a default Shape in place; it is a plain function pointer, so the lambdas in the
// table cannot capture anything.
struct BadRecord {
    const char* name;
    void (*change)(Shape&);
    const char* error;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const BadRecord& test, std::ostream* out) {
    *out << test.name;
}

const BadRecord kBadRecords[] = {
    {"WrongRootClass", [](Shape& s) { s.rootName = "Inventory"; }, "not a PlayerData"},
    {"MissingMember", [](Shape& s) { std::erase(s.members, "thunder"); }, "member thunder"},
    {"UnknownMember", [](Shape& s) { s.members.push_back("gems"); }, "unknown member gems"},
    {"RepeatedMember", [](Shape& s) { s.members.push_back("coins"); }, "repeats"},
    {"NullLevels", [](Shape& s) { s.levelsRef = 0; }, "levels is null"},
    {"LevelsReferToTheRoot", [](Shape& s) { s.levelsRef = 1; }, "not a dictionary"},
    {"LevelsOfAnotherType",
     [](Shape& s) {
         // Only the type name changes, while the pairs keep their Int32 keys, so the name alone
         // has to cause the rejection.
         s.dictionaryName = "System.Collections.Generic.Dictionary`2[[System.String, x],[System.Boolean, x]]";
     },
     "not a dictionary of Int32 to Boolean"},
    {"PairsReferToTheDictionary", [](Shape& s) { s.pairsRef = 3; }, "KeyValuePairs has the wrong type"},
    {"PairsReferToNothing", [](Shape& s) { s.pairsRef = 77; }, "never defines"},
    {"DuplicateKey",
     [](Shape& s) {
         // The two pairs still get separate object ids, -6 and -7, so the key is all that repeats.
         // Equal values do not excuse it.
         s.pairs = {{4, true}, {4, true}};
     },
     "duplicate key"},
    {"NegativeHashSize", [](Shape& s) { s.hashSize = -1; }, "negative"},
    {"PairsWithoutStorage", [](Shape& s) { s.hashSize = 0; }, "hash size of 0"},
    {"StorageWithoutPairs", [](Shape& s) { s.pairsMember = false; }, "KeyValuePairs is missing"},
};

class BadPlayerData : public ::testing::TestWithParam<BadRecord> {};

TEST_P(BadPlayerData, IsRejectedWithAReason) {
    Shape shape;
    GetParam().change(shape);
    std::string error;
    EXPECT_FALSE(PlayerDataFormat::Read(Build(shape), error));
    // Looks for a fragment, so the wording around it may change, but a rejection for another
    // reason still fails.
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPlayerData, ::testing::ValuesIn(kBadRecords),
                         [](const auto& param) { return std::string{param.param.name}; });

TEST(PlayerDataFormat, TheUnchangedShapeLoads) {
    std::string error;
    const auto loaded = PlayerDataFormat::Read(Build(Shape{}), error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->levels.Keys(), (std::vector<std::int32_t>{0, 1}));
}

}  // namespace
}  // namespace game
