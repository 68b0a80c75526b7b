#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/serial/NrbfTypeInfo.h"

namespace engine {

// The metadata of a class record: name, library, member names and (optionally) member types.
// Objects written with ClassWithId share the metadata of the record they name.
struct NrbfClassInfo {
    std::string name;
    // The BinaryLibrary id; empty for a class of the runtime's own library (a system class).
    std::optional<std::int32_t> libraryId;
    std::vector<std::string> memberNames;
    // One type per member: from the record, or, for a record written without member types,
    // from the reader's schema (empty when the class has no members).
    std::vector<NrbfTypeInfo> memberTypes;
    // Whether the record carried the member types (the writer then writes them).
    bool hasMemberTypes = true;

    bool IsSystemClass() const { return !libraryId.has_value(); }
    // Index of the member called `member`, or -1.
    int MemberIndex(std::string_view member) const {
        for (std::size_t i = 0; i < memberNames.size(); ++i) {
            if (memberNames[i] == member) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace engine
