#pragma once

#include <string>

namespace engine {

// One binding entry of an action map, as the asset stores it. A composite entry ("isComposite")
// names its composite type in `path` ("2DVector"); its parts follow it directly, each with
// "isPartOfComposite" and its part name ("up", "down", "left", "right") in `name`.
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;  // binding groups, separated by ';'
    std::string action;  // the action's name in the map
    bool isComposite = false;
    bool isPartOfComposite = false;
};

// Restricts which bindings an asset uses: a binding passes when each set part matches
// (groups: the binding lists one of these ';'-separated groups; path: equal path).
struct InputBindingMask {
    std::string groups;
    std::string path;
};

// A control scheme of the asset: a name, its binding group and the devices it names.
struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
};

}  // namespace engine
