#pragma once

#include <string>

#include "engine/core/Fields.h"

namespace engine {

// Parses the JSON text of `source` (a file name, for messages). A fault throws ContentError naming
// `source` and the place: bad syntax by its line and column, a number that no type can hold
// (1e400) by the JSON path of its value as well.
Json ParseJsonText(const std::string& text, const std::string& source);

}  // namespace engine
