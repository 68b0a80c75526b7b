#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class PieceScenery;

// What is wrong with a generator's parameters: the field and the problem.
struct GeneratorFault {
    std::string field;
    std::string problem;
};

// A component on an environment piece's root that makes part of the piece's scenery from its
// parameters (the ground from a profile, a cliff from a seed, rocks and pines from their
// placements). Generators run once, when the piece's template is loaded, in the order of the
// root's components, and add what they make to the piece's shared PieceScenery, which merges
// it by material. At run time they do nothing.
class SceneryGenerator : public engine::Component {
public:
    // A fault in the parameters, found before anything is generated; nothing when they are sound.
    virtual std::optional<GeneratorFault> Fault() const { return std::nullopt; }
    virtual void Generate(PieceScenery& scenery) const = 0;

protected:
    SceneryGenerator() = default;
    SceneryGenerator(const SceneryGenerator&) = default;
};

}  // namespace game
