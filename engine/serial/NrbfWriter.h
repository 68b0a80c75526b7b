#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfClassInfo.h"
#include "engine/serial/NrbfFormat.h"
#include "engine/serial/NrbfTypeInfo.h"
#include "engine/serial/NrbfValue.h"

namespace engine {

// Writes MS-NRBF records into a byte buffer, one call per record, in the order the caller
// gives. The writer checks nothing about the graph: the caller writes the header first, a
// library before the classes that name it, each class's member values right after its class
// record (inline primitives with the Primitive-typed writes, everything else as records), the
// objects that references point to, and MessageEnd last.
class NrbfWriter {
public:
    // SerializedStreamHeader: root object id, header id (-1 for a plain object graph), version 1.0.
    void Header(std::int32_t rootId, std::int32_t headerId = -1);
    void Library(std::int32_t libraryId, std::string_view name);

    // A class record for `objectId` with `info`'s metadata; the record type follows from the
    // metadata: system class or not (libraryId), with member types or not (hasMemberTypes).
    void Class(std::int32_t objectId, const NrbfClassInfo& info);
    // ClassWithId: an object that reuses the metadata of the class record `metadataId`.
    void ClassWithId(std::int32_t objectId, std::int32_t metadataId);

    void ObjectString(std::int32_t objectId, std::string_view text);
    // BinaryArray. `lowerBounds` is written only for the *Offset shapes and must then have one
    // entry per dimension. The elements follow as values.
    void BinaryArray(std::int32_t objectId, NrbfArrayShape shape, std::span<const std::int32_t> lengths,
                     std::span<const std::int32_t> lowerBounds, const NrbfTypeInfo& elementType);
    // ArraySinglePrimitive header; `length` inline primitives follow.
    void ArraySinglePrimitive(std::int32_t objectId, std::int32_t length, NrbfPrimitive type);
    // ArraySingleObject / ArraySingleString headers; `length` element records follow.
    void ArraySingleObject(std::int32_t objectId, std::int32_t length);
    void ArraySingleString(std::int32_t objectId, std::int32_t length);

    void MemberReference(std::int32_t objectId);
    void ObjectNull();
    // `count` nulls (at least 1) in one record: ObjectNullMultiple256 below 256, ObjectNullMultiple
    // from there.
    void ObjectNulls(std::int32_t count);
    // MemberPrimitiveTyped: a primitive with its type tag, for members typed Object or untyped.
    void MemberPrimitiveTyped(const NrbfValue& value);
    void MessageEnd();

    // Inline primitives (the values of Primitive-typed members and primitive arrays).
    void Boolean(bool value);
    void Int32(std::int32_t value);
    // Any primitive value, by its own type.
    void Primitive(const NrbfValue& value);
    // LengthPrefixedString.
    void String(std::string_view text);
    // Raw bytes, for tests that build damaged streams.
    void Raw(std::span<const std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    void Little(std::uint64_t value, int count);
    void Record(NrbfRecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void AdditionalInfo(const NrbfTypeInfo& type);
    void Utf8(std::uint32_t codePoint);

    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
