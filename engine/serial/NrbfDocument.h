#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/serial/NrbfObject.h"
#include "engine/serial/NrbfValue.h"

namespace engine {

// A deserialised MS-NRBF object graph: every object by its id, the libraries, and the root.
// Produced by NrbfReader; every reference in it names an object of the document.
class NrbfDocument {
public:
    // Header values as read.
    std::int32_t rootId = 0;
    std::int32_t headerId = 0;
    std::int32_t majorVersion = 1;
    std::int32_t minorVersion = 0;

    // The object with this id, or nullptr.
    const NrbfObject* Find(std::int32_t id) const;
    // The root object (never nullptr in a document that NrbfReader returned).
    const NrbfObject* Root() const { return Find(rootId); }
    // The object a value refers to, or nullptr for nulls and primitives.
    const NrbfObject* Resolve(const NrbfValue& value) const;
    // The name of a library by its id, or an empty view.
    std::string_view LibraryName(std::int32_t libraryId) const;
    bool HasLibrary(std::int32_t libraryId) const { return libraries_.contains(libraryId); }

    // Every object in stream order (nested objects before the objects they complete).
    const std::vector<NrbfObject>& Objects() const { return objects_; }
    const std::unordered_map<std::int32_t, std::string>& Libraries() const { return libraries_; }

    // Building (NrbfReader). Both return false when the id is already taken.
    bool AddObject(NrbfObject object);
    bool AddLibrary(std::int32_t libraryId, std::string name);

private:
    std::vector<NrbfObject> objects_;
    std::unordered_map<std::int32_t, std::size_t> index_;
    std::unordered_map<std::int32_t, std::string> libraries_;
};

}  // namespace engine
