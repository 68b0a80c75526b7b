#pragma once

#include <nlohmann/json.hpp>

#include "engine/serial/NrbfDocument.h"

namespace tools {

// A deserialised graph as JSON: {"root", "header", "libraries": {id: name}, "objects": [...]},
// objects flat in stream order, references as {"ref": id}, so cycles print as they are.
nlohmann::ordered_json NrbfDump(const engine::NrbfDocument& document);

}  // namespace tools
