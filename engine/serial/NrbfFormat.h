#pragma once

#include <cstdint>

// Tag values of the MS-NRBF binary object-serialisation format, as they appear in the stream.

namespace engine {

// The first byte of every record.
enum class NrbfRecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a member or array element is typed. Primitive values are written inline; every other kind
// is written as a record of its own (an object, a reference or a null).
enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Primitive types. 4 is unused by the format. Null and String appear only as tags, never as the
// element type of a primitive array.
enum class NrbfPrimitive : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// Shape of a BinaryArray record. The *Offset shapes carry a lower bound per dimension.
enum class NrbfArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Name of a record type for error messages ("ClassWithId"), or "unknown".
const char* NrbfRecordTypeName(NrbfRecordType type);

// Name of a primitive type for error messages and dumps ("Int32"), or "unknown".
const char* NrbfPrimitiveName(NrbfPrimitive type);

// Whether `type` may be the type of an inline primitive value (Boolean..UInt64, not Null/String).
bool IsNrbfValuePrimitive(NrbfPrimitive type);

}  // namespace engine
