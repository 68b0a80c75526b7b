/*
 * Serialises records by appending to one byte buffer. Each record method writes its type byte,
 * then its fields in the order the format fixes, since nothing in the stream names or delimits a
 * field. Numbers go through Little, strings through String with a length prefix, and declared
 * types through AdditionalInfo. Nothing is patched afterwards, so counts and ids must be final
 * when a method is called.
 */
#include "engine/serial/NrbfWriter.h"

namespace engine {

// Emits the lowest `count` bytes, least significant first, whatever the host's byte order: 258
// with a count of 4 becomes 02 01 00 00. Higher bytes are dropped, so a sign-extended Int16 of -2
// comes out as FE FF.
void NrbfWriter::Little(std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
}

void NrbfWriter::Header(std::int32_t rootId, std::int32_t headerId) {
    Record(NrbfRecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(headerId);
    Int32(1);
    Int32(0);
}

void NrbfWriter::Library(std::int32_t libraryId, std::string_view name) {
    Record(NrbfRecordType::BinaryLibrary);
    Int32(libraryId);
    String(name);
}

void NrbfWriter::Class(std::int32_t objectId, const NrbfClassInfo& info) {
    const bool system = info.IsSystemClass();
    if (info.hasMemberTypes) {
        Record(system ? NrbfRecordType::SystemClassWithMembersAndTypes
                      : NrbfRecordType::ClassWithMembersAndTypes);
    } else {
        Record(system ? NrbfRecordType::SystemClassWithMembers : NrbfRecordType::ClassWithMembers);
    }
    Int32(objectId);
    String(info.name);
    // This one count covers the names and, when present, the types. memberTypes must hold exactly
    // one entry per name, or a reader will lose its place in the record.
    Int32(static_cast<std::int32_t>(info.memberNames.size()));
    for (const auto& member : info.memberNames) String(member);
    if (info.hasMemberTypes) {
        // Two passes are needed because the format stores the binary types of all members
        // together, followed by their additional information. For an Int32 and a String member
        // that is both type bytes, then the single primitive byte that the Int32 needs.
        for (const auto& type : info.memberTypes) Byte(static_cast<std::uint8_t>(type.binaryType));
        for (const auto& type : info.memberTypes) AdditionalInfo(type);
    }
    // The library id closes the record, after any member types. Dereferencing it relies on
    // IsSystemClass() being true whenever the id is absent.
    if (!system) Int32(*info.libraryId);
}

void NrbfWriter::AdditionalInfo(const NrbfTypeInfo& type) {
    switch (type.binaryType) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            Byte(static_cast<std::uint8_t>(type.primitive));
            break;
        case NrbfBinaryType::SystemClass:
            String(type.className);
            break;
        case NrbfBinaryType::Class:
            String(type.className);
            Int32(type.libraryId);
            break;
        // The remaining binary types, such as Object and String, are complete in their type byte
        // and add nothing here.
        default:
            break;
    }
}

void NrbfWriter::ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
    Record(NrbfRecordType::ClassWithId);
    Int32(objectId);
    Int32(metadataId);
}

void NrbfWriter::ObjectString(std::int32_t objectId, std::string_view text) {
    Record(NrbfRecordType::BinaryObjectString);
    Int32(objectId);
    String(text);
}

void NrbfWriter::BinaryArray(std::int32_t objectId, NrbfArrayShape shape,
                             std::span<const std::int32_t> lengths, std::span<const std::int32_t> lowerBounds,
                             const NrbfTypeInfo& elementType) {
    Record(NrbfRecordType::BinaryArray);
    Int32(objectId);
    Byte(static_cast<std::uint8_t>(shape));
    // The rank is taken from the number of lengths. Lower bounds get no count of their own, so a
    // reader expects as many of them as there are lengths.
    Int32(static_cast<std::int32_t>(lengths.size()));
    for (const std::int32_t length : lengths) Int32(length);
    if (shape == NrbfArrayShape::SingleOffset || shape == NrbfArrayShape::JaggedOffset ||
        shape == NrbfArrayShape::RectangularOffset) {
        for (const std::int32_t bound : lowerBounds) Int32(bound);
    }
    Byte(static_cast<std::uint8_t>(elementType.binaryType));
    AdditionalInfo(elementType);
}

void NrbfWriter::ArraySinglePrimitive(std::int32_t objectId, std::int32_t length, NrbfPrimitive type) {
    Record(NrbfRecordType::ArraySinglePrimitive);
    Int32(objectId);
    Int32(length);
    Byte(static_cast<std::uint8_t>(type));
}

void NrbfWriter::ArraySingleObject(std::int32_t objectId, std::int32_t length) {
    Record(NrbfRecordType::ArraySingleObject);
    Int32(objectId);
    Int32(length);
}

void NrbfWriter::ArraySingleString(std::int32_t objectId, std::int32_t length) {
    Record(NrbfRecordType::ArraySingleString);
    Int32(objectId);
    Int32(length);
}

void NrbfWriter::MemberReference(std::int32_t objectId) {
    Record(NrbfRecordType::MemberReference);
    Int32(objectId);
}

void NrbfWriter::ObjectNull() {
    Record(NrbfRecordType::ObjectNull);
}

void NrbfWriter::ObjectNulls(std::int32_t count) {
    // The short form stores its count in one byte, so 255 is the largest it can hold: 255 nulls
    // take two bytes in total, 256 take five.
    if (count < 256) {
        Record(NrbfRecordType::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Record(NrbfRecordType::ObjectNullMultiple);
        Int32(count);
    }
}

// The tag and the payload both follow value.type(), so they cannot disagree. The value has to be a
// primitive: a null or a reference has type None, for which Primitive writes no payload.
void NrbfWriter::MemberPrimitiveTyped(const NrbfValue& value) {
    Record(NrbfRecordType::MemberPrimitiveTyped);
    Byte(static_cast<std::uint8_t>(value.type()));
    Primitive(value);
}

void NrbfWriter::MessageEnd() {
    Record(NrbfRecordType::MessageEnd);
}

void NrbfWriter::Boolean(bool value) {
    Byte(value ? 1 : 0);
}

void NrbfWriter::Int32(std::int32_t value) {
    Little(static_cast<std::uint32_t>(value), 4);
}

// Writes the payload without a tag, so the reader must already know the type from the class
// metadata, the array header or a preceding type byte. Fixed-size types differ only in how many
// low bytes of the stored bits they keep; floats are already stored as bit patterns.
void NrbfWriter::Primitive(const NrbfValue& value) {
    switch (value.type()) {
        case NrbfPrimitive::Boolean:
            Boolean(value.UnsignedBits() != 0);
            break;
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte:
            Little(value.UnsignedBits(), 1);
            break;
        case NrbfPrimitive::Char:
            // A Char has no fixed width in the stream: it takes one to four bytes, depending on
            // the code point.
            Utf8(static_cast<std::uint32_t>(value.UnsignedBits()));
            break;
        case NrbfPrimitive::Decimal:
            String(value.text());
            break;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16:
            Little(value.UnsignedBits(), 2);
            break;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single:
            Little(value.UnsignedBits(), 4);
            break;
        case NrbfPrimitive::Double:
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime:
            Little(value.UnsignedBits(), 8);
            break;
        default:
            break;
    }
}

// Encodes one code point as UTF-8. The lead byte carries the sequence length and the top bits, and
// each following byte carries six more bits under the 0x80 marker. For example, 0x20AC falls in
// the three-byte range and becomes E2 82 AC.
void NrbfWriter::Utf8(std::uint32_t point) {
    if (point < 0x80) {
        Byte(static_cast<std::uint8_t>(point));
    } else if (point < 0x800) {
        Byte(static_cast<std::uint8_t>(0xC0 | (point >> 6)));
        Byte(static_cast<std::uint8_t>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        Byte(static_cast<std::uint8_t>(0xE0 | (point >> 12)));
        Byte(static_cast<std::uint8_t>(0x80 | ((point >> 6) & 0x3F)));
        Byte(static_cast<std::uint8_t>(0x80 | (point & 0x3F)));
    } else {
        Byte(static_cast<std::uint8_t>(0xF0 | (point >> 18)));
        Byte(static_cast<std::uint8_t>(0x80 | ((point >> 12) & 0x3F)));
        Byte(static_cast<std::uint8_t>(0x80 | ((point >> 6) & 0x3F)));
        Byte(static_cast<std::uint8_t>(0x80 | (point & 0x3F)));
    }
}

// The prefix counts bytes, not characters, in groups of seven bits, lowest first, with the top bit
// set while more groups follow. A length of 300 gives AC 02. The loop tests at the end so that an
// empty string still writes its single zero byte.
void NrbfWriter::String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {
        std::uint8_t byte = length & 0x7F;
        length >>= 7;
        if (length != 0) byte |= 0x80;
        Byte(byte);
    } while (length != 0);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void NrbfWriter::Raw(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

}  // namespace engine
