/*
 * Replaces a list's children with new copies of a row template; RebuildRows in the header then
 * looks up the wanted component on each.
 */
#include "game/frontend/ListRows.h"

#include "engine/core/World.h"

namespace game {

std::vector<engine::SceneObject*> RebuildRowObjects(engine::World& world, engine::Transform& listRoot,
                                                    const engine::TemplateRef& rowTemplate,
                                                    std::size_t count) {
    const engine::SceneObject* source = rowTemplate.Get();
    // Checked before anything is destroyed, so a missing template leaves the old rows in place.
    if (source == nullptr) throw std::runtime_error("no row template \"" + rowTemplate.Name() + "\"");
    // A copy: destroying takes the children out of the root's list at once.
    std::vector<engine::Transform*> old = listRoot.Children();
    for (engine::Transform* child : old) world.Destroy(child->Owner());
    std::vector<engine::SceneObject*> rows;
    for (std::size_t i = 0; i < count; ++i) rows.push_back(&world.Instantiate(*source, &listRoot.Owner()));
    return rows;
}

}  // namespace game
