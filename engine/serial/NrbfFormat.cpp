/*
 * Turns tag values of the stream into names for messages and decides which primitive tags can
 * stand for an inline value. The functions keep no state, and the names are string literals, so
 * callers may hold the pointers for as long as they like. Both name functions accept a value cast
 * straight from a stream byte, whether or not it matches an enumerator.
 */
#include "engine/serial/NrbfFormat.h"

namespace engine {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a record type added to the enum but not here.
const char* NrbfRecordTypeName(NrbfRecordType type) {
    switch (type) {
        case NrbfRecordType::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case NrbfRecordType::ClassWithId:
            return "ClassWithId";
        case NrbfRecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case NrbfRecordType::ClassWithMembers:
            return "ClassWithMembers";
        case NrbfRecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case NrbfRecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case NrbfRecordType::BinaryObjectString:
            return "BinaryObjectString";
        case NrbfRecordType::BinaryArray:
            return "BinaryArray";
        case NrbfRecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case NrbfRecordType::MemberReference:
            return "MemberReference";
        case NrbfRecordType::ObjectNull:
            return "ObjectNull";
        case NrbfRecordType::MessageEnd:
            return "MessageEnd";
        case NrbfRecordType::BinaryLibrary:
            return "BinaryLibrary";
        case NrbfRecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case NrbfRecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case NrbfRecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case NrbfRecordType::ArraySingleObject:
            return "ArraySingleObject";
        case NrbfRecordType::ArraySingleString:
            return "ArraySingleString";
        case NrbfRecordType::MethodCall:
            return "MethodCall";
        case NrbfRecordType::MethodReturn:
            return "MethodReturn";
    }
    // Reached when a byte matches no enumerator, such as 18, which lies in the gap before
    // MethodCall. RecordName in the reader compares with this exact text, so the two must change
    // together.
    return "unknown";
}

const char* NrbfPrimitiveName(NrbfPrimitive type) {
    switch (type) {
        case NrbfPrimitive::None:
            return "None";
        case NrbfPrimitive::Boolean:
            return "Boolean";
        case NrbfPrimitive::Byte:
            return "Byte";
        case NrbfPrimitive::Char:
            return "Char";
        case NrbfPrimitive::Decimal:
            return "Decimal";
        case NrbfPrimitive::Double:
            return "Double";
        case NrbfPrimitive::Int16:
            return "Int16";
        case NrbfPrimitive::Int32:
            return "Int32";
        case NrbfPrimitive::Int64:
            return "Int64";
        case NrbfPrimitive::SByte:
            return "SByte";
        case NrbfPrimitive::Single:
            return "Single";
        case NrbfPrimitive::TimeSpan:
            return "TimeSpan";
        case NrbfPrimitive::DateTime:
            return "DateTime";
        case NrbfPrimitive::UInt16:
            return "UInt16";
        case NrbfPrimitive::UInt32:
            return "UInt32";
        case NrbfPrimitive::UInt64:
            return "UInt64";
        case NrbfPrimitive::Null:
            return "Null";
        case NrbfPrimitive::String:
            return "String";
    }
    // Value 4, for which the enum has no name, ends here, as does a byte above 18.
    return "unknown";
}

// Lists the accepted types instead of testing a range, because the range has a hole: 3 (Char) and
// 5 (Decimal) pass but 4 doesn't. The reader relies on this before it decodes a value, so a type
// added here also needs a case in the reader's Primitive.
bool IsNrbfValuePrimitive(NrbfPrimitive type) {
    switch (type) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::Char:
        case NrbfPrimitive::Decimal:
        case NrbfPrimitive::Double:
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::SByte:
        case NrbfPrimitive::Single:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime:
        case NrbfPrimitive::UInt16:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::UInt64:
            return true;
        // None, Null, String and values outside the enum have no inline form.
        default:
            return false;
    }
}

}  // namespace engine
