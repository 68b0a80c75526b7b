/*
 * Checks NrbfWriter against literal byte sequences and by passing finished streams to NrbfReader
 * and comparing what comes back. A stream for the reader is built in order: Header with the root's
 * id, the records, then MessageEnd.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

namespace engine {
namespace {

TEST(NrbfWriter, PrefixesStringsWithSevenBitGroups) {
    // Apart from zero, the lengths sit on either side of a change in prefix size. The low seven
    // bits go first and a set high bit means another byte follows, so 128 becomes 0x80, 0x01,
    // while 16383 = 127 + 127 * 128 still fits two bytes.
    const struct {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    } kCases[] = {
        {0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}}};
    for (const auto& test : kCases) {
        NrbfWriter out;
        const std::string text(test.length, 'q');
        out.String(text);
        const auto& bytes = out.Bytes();
        // Stops here on a short buffer, before std::equal could read past its end.
        ASSERT_EQ(bytes.size(), test.prefix.size() + test.length) << test.length;
        EXPECT_TRUE(std::equal(test.prefix.begin(), test.prefix.end(), bytes.begin())) << test.length;

        // The first writer holds a bare string without a header, so the reader gets its own
        // stream, where the shared id 1 makes the string the root.
        NrbfWriter stream;
        stream.Header(1);
        stream.ObjectString(1, text);
        stream.MessageEnd();
        const NrbfReadResult read = NrbfReader::Read(stream.Bytes());
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(read.document->Root()->text, text);
    }
}

TEST(NrbfWriter, WritesNullRunsInTheSmallerFormBelow256) {
    NrbfWriter small;
    // A count up to 255 fits the single byte after 13; 256 needs the form starting with 14, whose
    // count is four bytes, lowest first.
    small.ObjectNulls(255);
    EXPECT_EQ(small.Bytes(), (std::vector<std::uint8_t>{13, 255}));
    NrbfWriter large;
    large.ObjectNulls(256);
    EXPECT_EQ(large.Bytes(), (std::vector<std::uint8_t>{14, 0, 1, 0, 0}));
}

// Every primitive written inline comes back with its type and value.
TEST(NrbfWriter, PrimitivesRoundTripThroughTheReader) {
    const std::vector<NrbfValue> values = {
        NrbfValue::Boolean(true),
        NrbfValue::Unsigned(NrbfPrimitive::Byte, 250),
        NrbfValue::Unsigned(NrbfPrimitive::Char, 0x20AC),
        NrbfValue::Unsigned(NrbfPrimitive::Char, 0x1F600),
        NrbfValue::Decimal("-12.75"),
        NrbfValue::Double(-0.125),
        NrbfValue::Signed(NrbfPrimitive::Int16, -32768),
        NrbfValue::Int32(-2147483647 - 1),
        NrbfValue::Signed(NrbfPrimitive::Int64, -1),
        NrbfValue::Signed(NrbfPrimitive::SByte, -128),
        NrbfValue::Single(3.5f),
        NrbfValue::Signed(NrbfPrimitive::TimeSpan, 123456789),
        NrbfValue::Signed(NrbfPrimitive::DateTime, 0x48A2B1C3D4E5F607),
        NrbfValue::Unsigned(NrbfPrimitive::UInt16, 65535),
        NrbfValue::Unsigned(NrbfPrimitive::UInt32, 4294967295u),
        NrbfValue::Unsigned(NrbfPrimitive::UInt64, 18446744073709551615ull),
    };
    NrbfClassInfo info;
    info.name = "AllPrimitives";
    info.libraryId = 2;
    // Names, types and values must keep one order, because the values are written after the class
    // record with nothing to identify them.
    for (std::size_t i = 0; i < values.size(); ++i) {
        info.memberNames.push_back("m" + std::to_string(i));
        info.memberTypes.push_back(NrbfTypeInfo::Of(values[i].type()));
    }
    NrbfWriter out;
    out.Header(1);
    out.Library(2, "Lib");
    out.Class(1, info);
    for (const auto& value : values) out.Primitive(value);
    out.MessageEnd();
    const NrbfReadResult read = NrbfReader::Read(out.Bytes());
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.document->Root()->values, values);
    EXPECT_EQ(read.document->Root()->classInfo->memberTypes, info.memberTypes);
}

}  // namespace
}  // namespace engine
