#pragma once

#include <cstdint>
#include <span>

#include "engine/serial/NrbfLimits.h"
#include "engine/serial/NrbfReadResult.h"
#include "engine/serial/NrbfSchema.h"

namespace engine {

// Parses an MS-NRBF stream (the binary object-serialisation format of the .NET runtimes) into an
// object graph. General, not tied to one record layout: the serialisation header; library
// records; class records with and without member types, system class records and class
// records by id; binary object strings; primitive-typed members; member references (forward
// ones resolved after the objects they name); nulls in their three forms; single-dimension
// primitive, object and string arrays; general arrays of any shape; the message end.
// Remoting records (method call and return) are rejected.
//
// The input is untrusted: every length, count, nesting level and reference is checked against
// the stream and against `limits`, and nothing is allocated beyond them. The stream must hold
// exactly one message: bytes after the message end are an error.
//
// Class records without member types need `schema` to say what the members are (see
// NrbfSchema); the types it gives are entered in the class metadata of the document.
class NrbfReader {
public:
    static NrbfReadResult Read(std::span<const std::uint8_t> bytes, const NrbfLimits& limits = {},
                               const NrbfSchema& schema = {});
};

}  // namespace engine
