#pragma once

#include <cstdint>
#include <string>

#include "engine/serial/NrbfFormat.h"

namespace engine {

// The declared type of a class member or of an array's elements: the binary type and its
// additional information (a primitive type, or a class name with its library).
struct NrbfTypeInfo {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    // For Primitive and PrimitiveArray; None otherwise.
    NrbfPrimitive primitive = NrbfPrimitive::None;
    // For SystemClass and Class: the full type name as the runtime writes it.
    std::string className;
    // For Class: the id of the BinaryLibrary record that holds the type.
    std::int32_t libraryId = 0;

    static NrbfTypeInfo Of(NrbfPrimitive type) { return {NrbfBinaryType::Primitive, type, {}, 0}; }
    static NrbfTypeInfo SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitive::None, std::move(name), 0};
    }
    static NrbfTypeInfo Class(std::string name, std::int32_t library) {
        return {NrbfBinaryType::Class, NrbfPrimitive::None, std::move(name), library};
    }
    static NrbfTypeInfo Simple(NrbfBinaryType type) { return {type, NrbfPrimitive::None, {}, 0}; }

    bool operator==(const NrbfTypeInfo&) const = default;
};

}  // namespace engine
