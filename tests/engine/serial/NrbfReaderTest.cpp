/*
 * Tests the reader of .NET binary formatter streams from two sides. Fixture files exercise real
 * graphs, read whole and cut at every length, and streams assembled with NrbfWriter exercise
 * single features and faults. The Stream helper adds the header, a library and the end record, so
 * a test writes only the records it cares about. Streams without member types also need a schema
 * callback, which ZooSchema supplies for the fixture graph. Failures are reported through the
 * result's error text and offset, which the tests inspect.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

namespace engine {
namespace {

// Reads a whole file as bytes; binary mode keeps line-end translation from changing them. A
// missing file is recorded as a failure but still returns an empty vector, so the caller goes on.
std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string{KELM_SOURCE_DIR} + "/tests/fixtures/save/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const NrbfObject& Resolve(const NrbfDocument& document, const NrbfValue* value) {
    // Stands in when a member is missing or does not resolve, so the test reports a failure and
    // carries on instead of dereferencing null. Otherwise the result points into the document,
    // which has to outlive it.
    static const NrbfObject kNone;
    EXPECT_NE(value, nullptr);
    const NrbfObject* object = value ? document.Resolve(*value) : nullptr;
    EXPECT_NE(object, nullptr);
    return object ? *object : kNone;
}

// Flattens the elements to signed 64-bit numbers, so integer arrays of different widths can be
// compared with one expected type.
std::vector<std::int64_t> Integers(const NrbfObject& array) {
    std::vector<std::int64_t> numbers;
    for (const auto& value : array.values) numbers.push_back(value.SignedBits());
    return numbers;
}

// Member types of the test graph's classes, which the runtime leaves out when it writes
// without types (all but the ISerializable ones).
std::optional<std::vector<NrbfTypeInfo>> ZooSchema(const NrbfClassInfo& info, std::string_view) {
    // Looks at the member name alone, not at its class, so a name has the same type wherever it
    // occurs in the graph. A new fixture member with a primitive type needs an entry here, or its
    // raw bytes would be read as a record.
    auto type = [](std::string_view member) -> NrbfTypeInfo {
        static const std::pair<std::string_view, NrbfPrimitive> kPrimitives[] = {
            {"letter", NrbfPrimitive::Char},   {"money", NrbfPrimitive::Decimal},
            {"ratio", NrbfPrimitive::Double},  {"half", NrbfPrimitive::Single},
            {"big", NrbfPrimitive::Int64},     {"huge", NrbfPrimitive::UInt64},
            {"small", NrbfPrimitive::Int16},   {"smallU", NrbfPrimitive::UInt16},
            {"tiny", NrbfPrimitive::SByte},    {"octet", NrbfPrimitive::Byte},
            {"span", NrbfPrimitive::TimeSpan}, {"when", NrbfPrimitive::DateTime},
            {"x", NrbfPrimitive::Int32},       {"y", NrbfPrimitive::Int32},
            {"value__", NrbfPrimitive::Int32}, {"_size", NrbfPrimitive::Int32},
            {"_version", NrbfPrimitive::Int32}};
        for (const auto& [name, primitive] : kPrimitives) {
            if (name == member) return NrbfTypeInfo::Of(primitive);
        }
        // Strings, arrays, class instances and boxed values all arrive as records of their own, so
        // the general object type covers them.
        return NrbfTypeInfo::Simple(NrbfBinaryType::Object);
    };
    std::vector<NrbfTypeInfo> types;
    // The types are matched to the members by position, so there must be one for each name, in the
    // same order.
    for (const auto& member : info.memberNames) types.push_back(type(member));
    return types;
}

// One graph written by the runtime's binary formatter, with and without member types, covers
// nearly every record type: class records of both kinds and by id, system classes, strings,
// references (a self-reference among them), boxed primitives, both null runs, primitive,
// object and string arrays, and rectangular, jagged and offset general arrays.
class RuntimeGraph : public testing::TestWithParam<const char*> {};

TEST_P(RuntimeGraph, ReadsEveryMemberOfTheGraph) {
    // The two files hold the same graph, so this flag is the only expectation that differs between
    // the runs.
    const bool typed = std::string{GetParam()} == "zoo-typed.nrbf";
    const auto bytes = Fixture(GetParam());
    // The schema is passed for both files, though only the untyped one leaves its types out.
    const NrbfReadResult result = NrbfReader::Read(bytes, {}, ZooSchema);
    ASSERT_TRUE(result) << result.error;
    const NrbfDocument& doc = *result.document;
    const NrbfObject& zoo = *doc.Root();
    ASSERT_EQ(zoo.kind, NrbfObject::Kind::Class);
    EXPECT_EQ(zoo.classInfo->name, "Zoo");
    EXPECT_EQ(zoo.classInfo->hasMemberTypes, typed);
    EXPECT_EQ(doc.LibraryName(*zoo.classInfo->libraryId),
              "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

    EXPECT_EQ(Resolve(doc, zoo.Member("name")).text, "zoo");
    // The same string used twice is stored once, and both members refer to its id.
    EXPECT_EQ(zoo.Member("sameName")->ReferenceId(), zoo.Member("name")->ReferenceId());
    EXPECT_EQ(zoo.Member("boxed")->AsInt32(), 42);
    EXPECT_TRUE(zoo.Member("nothing")->IsNull());
    // The root refers to itself, so code that follows references through the document must not
    // assume a tree.
    EXPECT_EQ(zoo.Member("self")->ReferenceId(), zoo.id);

    EXPECT_EQ(Integers(Resolve(doc, zoo.Member("ints"))), (std::vector<std::int64_t>{1, -2, 3}));
    const NrbfObject& strings = Resolve(doc, zoo.Member("strings"));
    ASSERT_EQ(strings.values.size(), 4u);
    EXPECT_EQ(doc.Resolve(strings.values[0])->text, "a");
    EXPECT_TRUE(strings.values[1].IsNull());
    EXPECT_TRUE(strings.values[2].IsNull());
    EXPECT_EQ(doc.Resolve(strings.values[3])->text, "b");

    const NrbfObject& many = Resolve(doc, zoo.Member("manyNulls"));
    // Checks the last null and the string right behind it, which would move if the run were
    // counted one too long or too short.
    ASSERT_EQ(many.values.size(), 300u);
    EXPECT_TRUE(many.values[298].IsNull());
    EXPECT_EQ(doc.Resolve(many.values[299])->text, "end");
    const NrbfObject& few = Resolve(doc, zoo.Member("fewNulls"));
    ASSERT_EQ(few.values.size(), 10u);
    // A boxed number in an object array keeps its own primitive type beside the nulls.
    EXPECT_EQ(few.values[0].type(), NrbfPrimitive::Double);
    EXPECT_EQ(few.values[0].FloatValue(), 1.5);
    EXPECT_TRUE(few.values[9].IsNull());

    const NrbfObject& grid = Resolve(doc, zoo.Member("grid"));
    EXPECT_EQ(grid.shape, NrbfArrayShape::Rectangular);
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
    // A rectangular array is stored as one flat list, row after row: element [1, 0] of the 2 x 3
    // grid is values[3], which is 4.
    EXPECT_EQ(Integers(grid), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    const NrbfObject& jagged = Resolve(doc, zoo.Member("jagged"));
    EXPECT_EQ(jagged.shape, NrbfArrayShape::Jagged);
    ASSERT_EQ(jagged.values.size(), 2u);
    EXPECT_EQ(Integers(*doc.Resolve(jagged.values[1])), (std::vector<std::int64_t>{8, 9}));
    const NrbfObject& offset = Resolve(doc, zoo.Member("offset"));
    EXPECT_EQ(offset.shape, NrbfArrayShape::SingleOffset);
    // The lower bound is kept apart from the data. Index 5 of the original array is values[0],
    // here 11.
    EXPECT_EQ(offset.lowerBounds, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(Integers(offset), (std::vector<std::int64_t>{11, 12}));

    // The second point reuses the first one's metadata (ClassWithId).
    const NrbfObject& first = Resolve(doc, zoo.Member("first"));
    const NrbfObject& second = Resolve(doc, zoo.Member("second"));
    // Both must share one metadata object, not hold equal copies.
    EXPECT_EQ(first.classInfo, second.classInfo);
    EXPECT_EQ(second.Member("x")->AsInt32(), 3);
    EXPECT_EQ(second.Member("y")->AsInt32(), 4);
    const NrbfObject& points = Resolve(doc, zoo.Member("points"));
    ASSERT_EQ(points.values.size(), 2u);
    EXPECT_EQ(doc.Resolve(points.values[1])->Member("y")->AsInt32(), 8);

    // A character outside ASCII, which takes two bytes in UTF-8, so reading a single byte would
    // give a wrong value and shift the rest.
    EXPECT_EQ(zoo.Member("letter")->UnsignedBits(), 0xE9u);
    // Decimals are kept as text and so lose nothing to binary rounding.
    EXPECT_EQ(zoo.Member("money")->text(), "1.5");
    EXPECT_EQ(zoo.Member("ratio")->FloatValue(), 0.25);
    EXPECT_EQ(zoo.Member("half")->FloatValue(), 0.5);
    // Outside the 32-bit range, so a truncated read would show. The next value lies above the
    // signed 64-bit maximum, hence UnsignedBits.
    EXPECT_EQ(zoo.Member("big")->SignedBits(), -5000000000LL);
    EXPECT_EQ(zoo.Member("huge")->UnsignedBits(), 18000000000000000000ULL);
    EXPECT_EQ(zoo.Member("small")->SignedBits(), -7);
    EXPECT_EQ(zoo.Member("smallU")->UnsignedBits(), 65000u);
    EXPECT_EQ(zoo.Member("tiny")->SignedBits(), -3);
    EXPECT_EQ(zoo.Member("octet")->UnsignedBits(), 200u);
    EXPECT_EQ(zoo.Member("span")->SignedBits(), 900000000);  // 90 s in 100 ns ticks
    EXPECT_EQ(zoo.Member("when")->type(), NrbfPrimitive::DateTime);
    // An enum arrives as a class record whose number is in value__.
    EXPECT_EQ(Resolve(doc, zoo.Member("colour")).Member("value__")->AsInt32(), 2);

    const NrbfObject& list = Resolve(doc, zoo.Member("list"));
    EXPECT_TRUE(list.classInfo->IsSystemClass());
    EXPECT_EQ(list.Member("_size")->AsInt32(), 2);
    // The backing array holds the list's capacity of 4 and not its count. Only the first _size
    // entries are elements; the two zeros are spare room.
    EXPECT_EQ(Integers(Resolve(doc, list.Member("_items"))), (std::vector<std::int64_t>{10, 20, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(TypedAndUntyped, RuntimeGraph,
                         testing::Values("zoo-typed.nrbf", "zoo-untyped.nrbf"));

TEST(NrbfReader, RejectsUntypedMembersThatNoSchemaKnows) {
    // Neither limits nor schema are given, so nothing can tell the reader how wide the members
    // are.
    const NrbfReadResult result = NrbfReader::Read(Fixture("zoo-untyped.nrbf"));
    ASSERT_FALSE(result);
    EXPECT_NE(result.error.find("without member types"), std::string::npos) << result.error;
}

TEST(NrbfReader, RejectsEveryCutOfAValidStream) {
    for (const char* name : {"zoo-typed.nrbf", "runtime-forty.save"}) {
        const auto bytes = Fixture(name);
        // The complete stream must read first; otherwise the rejections below would prove nothing
        // about the cuts.
        ASSERT_TRUE(NrbfReader::Read(bytes, {}, ZooSchema));
        // Tries every prefix, from the empty one to the one that lacks just the last byte. The
        // number of reads grows with the file's size, so larger fixtures slow this test down
        // quickly.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const NrbfReadResult result = NrbfReader::Read(std::span(bytes).first(length), {}, ZooSchema);
            ASSERT_FALSE(result) << name << " cut at " << length;
            // The reported position may be at the end of the data supplied but not past it.
            EXPECT_LE(result.errorOffset, length);
        }
    }
}

// Streams built record by record: a header naming root 1, a library 2, the body, message end.
std::vector<std::uint8_t> Stream(const std::function<void(NrbfWriter&)>& body, bool end = true) {
    NrbfWriter out;
    out.Header(1);
    out.Library(2, "Lib");
    body(out);
    // Passing false lets a body be the last thing in the stream, for faults that an end record
    // would hide or change.
    if (end) out.MessageEnd();
    return out.Take();
}

// The default library is the one Stream declares with id 2. Passing nullopt describes a system
// class, which belongs to no library.
NrbfClassInfo Info(std::string name, std::vector<std::string> members, std::vector<NrbfTypeInfo> types,
                   std::optional<std::int32_t> library = 2) {
    NrbfClassInfo info;
    info.name = std::move(name);
    info.libraryId = library;
    info.memberNames = std::move(members);
    info.memberTypes = std::move(types);
    return info;
}

// The smallest class with one slot that can hold any record, used to build chains and cycles.
NrbfClassInfo Holder() {
    return Info("Holder", {"item"}, {NrbfTypeInfo::Simple(NrbfBinaryType::Object)});
}

TEST(NrbfReader, ResolvesForwardReferencesAndCycles) {
    const auto bytes = Stream([](NrbfWriter& out) {
        // A class record is followed by its member values in order, so the next write fills
        // "item".
        out.Class(1, Holder());
        out.MemberReference(3);  // defined further down
        out.Class(3, Holder());
        out.MemberReference(1);  // and back to the root
    });
    const NrbfReadResult result = NrbfReader::Read(bytes);
    ASSERT_TRUE(result) << result.error;
    const NrbfObject* next = result.document->Resolve(*result.document->Root()->Member("item"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, 3);
    // Compares addresses: the cycle must lead back to the same root object and not to a copy.
    EXPECT_EQ(result.document->Resolve(*next->Member("item")), result.document->Root());
}

TEST(NrbfReader, ReadsInlineLibrariesUntypedRecordsAndTypedPrimitives) {
    const auto bytes = Stream([](NrbfWriter& out) {
        NrbfClassInfo pair = Info("Pair", {"left", "right"}, {});
        // Leaves the types out of the record, so they have to come from the schema given to Read
        // below.
        pair.hasMemberTypes = false;
        out.Class(1, pair);
        // Fills "left". The library and the Inner object after it together fill "right".
        out.MemberPrimitiveTyped(NrbfValue::Int32(-9));
        // A library record may come right before the inline object that first names it.
        out.Library(7, "Other");
        NrbfClassInfo inner = Info("Inner", {}, {}, 7);
        inner.hasMemberTypes = false;
        out.Class(5, inner);
        NrbfClassInfo system = Info("System.Object", {}, {}, std::nullopt);
        system.hasMemberTypes = false;
        // Both members of the root are filled by now, so this is a separate top-level record that
        // no member refers to, and it is looked up by its id.
        out.Class(6, system);
    });
    // Declares each member a general object, with as many types as the class has names; a class
    // without members gets an empty list.
    const auto objects = [](const NrbfClassInfo& info, std::string_view) {
        return std::optional{
            std::vector<NrbfTypeInfo>(info.memberNames.size(), NrbfTypeInfo::Simple(NrbfBinaryType::Object))};
    };
    const NrbfReadResult result = NrbfReader::Read(bytes, {}, objects);
    ASSERT_TRUE(result) << result.error;
    const NrbfObject& root = *result.document->Root();
    EXPECT_EQ(root.Member("left")->AsInt32(), -9);
    const NrbfObject* inner = result.document->Resolve(*root.Member("right"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(result.document->LibraryName(*inner->classInfo->libraryId), "Other");
    EXPECT_TRUE(result.document->Find(6)->classInfo->IsSystemClass());
}

TEST(NrbfReader, FillsArraysFromNullRunsOfBothSizes) {
    const auto bytes = Stream([](NrbfWriter& out) {
        out.ArraySingleObject(1, 600);
        // 255 is the most that the short run record can count in its one byte, and 344 needs the
        // long form. Together with the string, 255 + 1 + 344 fills all 600 slots and puts "middle"
        // at index 255.
        out.ObjectNulls(255);
        out.ObjectString(2, "middle");
        out.ObjectNulls(344);
    });
    const NrbfReadResult result = NrbfReader::Read(bytes);
    ASSERT_TRUE(result) << result.error;
    const auto& values = result.document->Root()->values;
    ASSERT_EQ(values.size(), 600u);
    EXPECT_TRUE(values[254].IsNull());
    EXPECT_EQ(result.document->Resolve(values[255])->text, "middle");
    EXPECT_TRUE(values[599].IsNull());
}

// One malformed stream and the reason expected for it. The bytes come from a function, so they are
// built when the test runs and not while the static table is initialised.
struct HostileCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* error;  // a part of the expected message
};

std::vector<std::uint8_t> Nested(int depth) {
    return Stream([depth](NrbfWriter& out) {
        out.Class(1, Holder());
        // Each record reuses the metadata of object 1 and becomes the "item" of the one before it,
        // with ids from 2 upward. The final null closes the innermost, so the stream holds depth +
        // 1 nested objects.
        for (int i = 0; i < depth; ++i) out.ClassWithId(2 + i, 1);
        out.ObjectNull();
    });
}

// Each row is meant to fail for one reason, matched as a part of the message. Rows with raw bytes
// give the record type first, then mostly a four-byte little-endian id of 1, because the writer's
// own calls would not produce such records.
const HostileCase kHostile[] = {
    {"empty", [] { return std::vector<std::uint8_t>{}; }, "empty stream"},
    {"no header", [] { return std::vector<std::uint8_t>{11}; }, "serialisation header"},
    {"version 2.0",
     [] {
         auto bytes = Stream([](NrbfWriter& out) { out.ObjectString(1, "x"); });
         // Offset 9 is the low byte of the major version, after the record type (1 byte), the root
         // id (4) and the header id (4).
         bytes[9] = 2;
         return bytes;
     },
     "not 1.0"},
    {"string past the end",
     [] {
         return Stream(
             [](NrbfWriter& out) {
                 // Lengths carry seven bits per byte, lowest first: 0xA0 gives 32 and 0x1F gives
                 // 31 * 128 = 3968, 4000 together. Only ten bytes follow.
                 out.Raw(std::vector<std::uint8_t>{6, 1, 0, 0, 0, 0xA0, 0x1F});  // 4000 bytes announced
                 out.Raw(std::vector<std::uint8_t>(10, 'x'));
             },
             false);
     },
     "runs past the end"},
    {"length prefix of six bytes",
     [] {
         return Stream([](NrbfWriter& out) {
             // Four bytes of 0xFF each ask for another and 0x7F ends the prefix, which makes 35
             // one bits, far above the 31 a length may use.
             out.Raw(std::vector<std::uint8_t>{6, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
         });
     },
     "exceeds 2^31"},
    {"huge member count",
     [] {
         return Stream([](NrbfWriter& out) {
             // A class named "C" that announces 0x7FFFFFFF members. The count has to be refused
             // before memory is reserved for it.
             out.Raw(std::vector<std::uint8_t>{5, 1, 0, 0, 0, 1, 'C', 0xFF, 0xFF, 0xFF, 0x7F});
         });
     },
     "member count"},
    {"member count past the end",
     [] {
         return Stream([](NrbfWriter& out) {
             // The count reads as 4 * 256 = 1024, a believable number, but the names are not
             // there.
             out.Raw(std::vector<std::uint8_t>{5, 1, 0, 0, 0, 1, 'C', 0, 4, 0, 0});
         });
     },
     "member names"},
    {"huge array length",
     [] { return Stream([](NrbfWriter& out) { out.ArraySingleObject(1, 0x7FFFFFFF); }); }, "array length"},
    {"huge rectangular array",
     [] {
         // Each length is modest by itself; the product, 2^15 * 2^15 = 2^30 elements, is what has
         // to be limited.
         const std::int32_t lengths[] = {1 << 15, 1 << 15};
         return Stream([&](NrbfWriter& out) {
             out.BinaryArray(1, NrbfArrayShape::Rectangular, lengths, {},
                             NrbfTypeInfo::Simple(NrbfBinaryType::Object));
         });
     },
     "elements"},
    {"primitive array past the end",
     [] {
         // 100000 values of eight bytes would take 800000 bytes, and the stream holds only the end
         // record after this.
         return Stream([](NrbfWriter& out) { out.ArraySinglePrimitive(1, 100000, NrbfPrimitive::Int64); });
     },
     "run past the end"},
    {"null run past the array",
     [] {
         return Stream([](NrbfWriter& out) {
             out.ArraySingleObject(1, 2);
             out.ObjectNulls(3);
         });
     },
     "past the end of the array"},
    {"deep nesting", [] { return Nested(200); }, "nested deeper"},
    {"reference to a missing id",
     [] {
         return Stream([](NrbfWriter& out) {
             out.Class(1, Holder());
             // Forward references are legal, so a missing target can be established only once the
             // whole stream has been read.
             out.MemberReference(99);
         });
     },
     "never defines"},
    {"duplicate id",
     [] {
         return Stream([](NrbfWriter& out) {
             out.Class(1, Holder());
             // Fills the root's member correctly but takes the id that the root already has.
             out.ObjectString(1, "again");
         });
     },
     "defined twice"},
    {"class by id of unknown metadata", [] { return Stream([](NrbfWriter& out) { out.ClassWithId(1, 5); }); },
     "no earlier class record"},
    {"remoting record",
     [] { return Stream([](NrbfWriter& out) { out.Raw(std::vector<std::uint8_t>{21}); }); }, "MethodCall"},
    {"null at the top level", [] { return Stream([](NrbfWriter& out) { out.ObjectNull(); }); },
     "at the top level"},
    {"no message end", [] { return Stream([](NrbfWriter& out) { out.ObjectString(1, "x"); }, false); },
     "before the message end"},
    {"bytes after the end",
     [] {
         auto bytes = Stream([](NrbfWriter& out) { out.ObjectString(1, "x"); });
         bytes.push_back(0);
         return bytes;
     },
     "after the message end"},
    {"no root", [] { return Stream([](NrbfWriter& out) { out.ObjectString(4, "x"); }); }, "root object id 1"},
    {"undefined library", [] { return Stream([](NrbfWriter& out) { out.Class(1, Info("C", {}, {}, 9)); }); },
     "library id 9"},
    {"invalid primitive type",
     [] {
         return Stream([](NrbfWriter& out) {
             // String appears in the primitive enumeration, yet as the type of a primitive member
             // it must be refused.
             out.Class(1, Info("C", {"m"}, {NrbfTypeInfo::Of(NrbfPrimitive::String)}));
         });
     },
     "invalid primitive type"},
    {"invalid binary type",
     [] {
         return Stream([](NrbfWriter& out) {
             out.Class(1, Info("C", {"m"}, {NrbfTypeInfo::Simple(static_cast<NrbfBinaryType>(9))}));
         });
     },
     "invalid binary type"},
    {"bad character",
     [] {
         return Stream([](NrbfWriter& out) {
             out.Class(1, Info("C", {"m"}, {NrbfTypeInfo::Of(NrbfPrimitive::Char)}));
             // Two bytes that encode zero, where UTF-8 allows only the one-byte form.
             out.Raw(std::vector<std::uint8_t>{0xC0, 0x80});  // overlong NUL
         });
     },
     "UTF-8"},
};

// GoogleTest finds this by argument lookup and prints the case's name instead of a dump of the
// struct's bytes.
void PrintTo(const HostileCase& test, std::ostream* out) {
    *out << test.name;
}

class HostileStream : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileStream, IsRejectedWithAReason) {
    const NrbfReadResult result = NrbfReader::Read(GetParam().bytes());
    ASSERT_FALSE(result) << GetParam().name;
    // Looks for a part of the message, so the wording around it and any position may change
    // freely.
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos)
        << GetParam().name << ": " << result.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileStream, testing::ValuesIn(kHostile), [](const auto& param) {
    std::string name = param.param.name;
    // GoogleTest wants letters, digits and underscores in test names, so "version 2.0" becomes
    // "version_2_0". Case names must stay distinct after this replacement.
    for (char& c : name) {
        // The cast is needed because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

TEST(NrbfReader, EnforcesItsLimits) {
    NrbfLimits limits;
    limits.maxDepth = 4;
    // Nested(3) holds four objects, the root included, which exactly meets the limit; one more
    // goes over it.
    EXPECT_TRUE(NrbfReader::Read(Nested(3), limits));
    EXPECT_FALSE(NrbfReader::Read(Nested(4), limits));

    const auto strings = Stream([](NrbfWriter& out) {
        out.ArraySingleString(1, 3);
        for (int i = 0; i < 3; ++i) out.ObjectString(2 + i, "s");
    });
    // Starting from the defaults again leaves a single tightened limit for each check.
    limits = {};
    limits.maxObjects = 4;  // the library, the array and three strings make five
    EXPECT_FALSE(NrbfReader::Read(strings, limits));
    limits = {};
    // One less than the array's three elements.
    limits.maxValues = 2;
    EXPECT_FALSE(NrbfReader::Read(strings, limits));
    limits = {};
    // One byte less than the stream has.
    limits.maxBytes = strings.size() - 1;
    EXPECT_FALSE(NrbfReader::Read(strings, limits));
    // The same bytes pass with the default limits, so the refusals above were due to the limits
    // and not to the stream.
    EXPECT_TRUE(NrbfReader::Read(strings));
}

}  // namespace
}  // namespace engine
