#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/serial/NrbfDocument.h"

namespace engine {

// What NrbfReader::Read returns: the document, or why the stream was rejected and where.
struct NrbfReadResult {
    std::optional<NrbfDocument> document;
    // Empty on success; otherwise one line, e.g. "offset 17: string length 4000 runs past the end".
    std::string error;
    // Byte offset at which the fault was found.
    std::size_t errorOffset = 0;

    explicit operator bool() const { return document.has_value(); }
};

}  // namespace engine
