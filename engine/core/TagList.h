#pragma once

#include <set>
#include <string>

#include "engine/core/Service.h"

namespace engine {

class World;

// The tags content may give its objects, from the file that lists them. While a list is set,
// loading an object with any other tag is a content fault; with none set, every tag goes (tests
// and tools that load a part of the content).
class TagList : public Service {
public:
    explicit TagList(World&) {}

    void Set(std::set<std::string, std::less<>> tags, std::string listedIn) {
        tags_ = std::move(tags);
        listedIn_ = std::move(listedIn);
        set_ = true;
    }
    bool Allows(const std::string& tag) const { return !set_ || tag.empty() || tags_.contains(tag); }
    // The file the list came from, for messages.
    const std::string& ListedIn() const { return listedIn_; }

private:
    std::set<std::string, std::less<>> tags_;
    std::string listedIn_;
    bool set_ = false;
};

}  // namespace engine
