#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// Whether a component field or a state hook field names an operation by its key: "operation",
// or a key ending in "Operation" ("enterOperation").
bool NamesOperation(std::string_view key);

// Whether one of the object's behaviours declares the operation (its callable-by-name list).
bool DeclaresOperation(const engine::SceneObject& object, std::string_view operation);

// The path of object below root, "" for root itself.
std::string PathBelow(const engine::SceneObject& root, const engine::SceneObject& object);

// For every Animator under each template root: the parts its clips move and the components they
// key exist under the animator's object, its clips' events and its controller's hook fields
// that name operations name ones its object's behaviours declare. Each breach is one line
// naming the clip or controller file and the JSON path; a clip shared by several templates
// gives one line per template that lacks the part.
void CheckAnimators(const std::vector<engine::SceneObject*>& templates, std::vector<std::string>& breaches);

}  // namespace game
