/*
 * Runs the stored makers in name order, each filling one key.
 */
#include "engine/core/Report.h"

#include <nlohmann/json.hpp>

namespace engine {

void Report::Fill(nlohmann::json& out) const {
    for (const auto& [name, maker] : makers_) out[name] = maker();
}

}  // namespace engine
