#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Service.h"

namespace engine {

class World;

// Sections of the run report (--report): each module or game system that has something to
// tell adds a section maker; the app asks for all of them once, at exit.
class Report : public Service {
public:
    using Maker = std::function<nlohmann::json()>;
    explicit Report(World&) {}

    // A later maker of the same name replaces the earlier one.
    void SetSection(const std::string& name, Maker maker) { makers_[name] = std::move(maker); }
    void RemoveSection(const std::string& name) { makers_.erase(name); }
    // Adds every section to out (an object).
    void Fill(nlohmann::json& out) const;

private:
    std::map<std::string, Maker> makers_;
};

}  // namespace engine
