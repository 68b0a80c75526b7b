#pragma once

#include <string>

#include "engine/core/Fields.h"

namespace engine {

// Parses the JSON text of `source` (a file name, for messages). Any fault, bad syntax or a number
// that no type can hold (1e400), throws ContentError naming `source`, the JSON path of the value
// being read and its line and column.
Json ParseJsonText(const std::string& text, const std::string& source);

}  // namespace engine
