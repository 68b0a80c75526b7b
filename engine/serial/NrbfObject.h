#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfClassInfo.h"
#include "engine/serial/NrbfFormat.h"
#include "engine/serial/NrbfTypeInfo.h"
#include "engine/serial/NrbfValue.h"

namespace engine {

// One object of a deserialised graph: a class instance, a string or an array.
struct NrbfObject {
    enum class Kind : std::uint8_t { Class, String, Array };

    Kind kind = Kind::Class;
    std::int32_t id = 0;

    // Class: the metadata (shared by every object written with ClassWithId against it).
    std::shared_ptr<const NrbfClassInfo> classInfo;

    // String: the text, as the stream's UTF-8 bytes (not validated).
    std::string text;

    // Array: the shape, the length of each dimension (rank = lengths.size()), the lower bounds
    // (zeros unless the shape is an *Offset one) and the element type.
    NrbfArrayShape shape = NrbfArrayShape::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    NrbfTypeInfo elementType;

    // Class: one value per member, in member order. Array: the elements in row-major order.
    std::vector<NrbfValue> values;

    // The value of the member called `member` of a class object, or nullptr.
    const NrbfValue* Member(std::string_view member) const {
        if (kind != Kind::Class || !classInfo) return nullptr;
        const int index = classInfo->MemberIndex(member);
        return index < 0 ? nullptr : &values[static_cast<std::size_t>(index)];
    }
};

}  // namespace engine
