#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfClassInfo.h"
#include "engine/serial/NrbfTypeInfo.h"

namespace engine {

// Member types of classes the reader knows out of band. A runtime's formatter may write class
// records without member types (ClassWithMembers, SystemClassWithMembers) when the reading side
// knows the class: primitive members are then written bare, so the stream cannot be parsed
// without the types. Given such a record's metadata and its library name (empty for a system
// class), the schema returns one type per member in member order, or nothing when it does not
// know the class (the stream is then rejected, unless the record has no members).
using NrbfSchema = std::function<std::optional<std::vector<NrbfTypeInfo>>(const NrbfClassInfo& info,
                                                                          std::string_view library)>;

}  // namespace engine
