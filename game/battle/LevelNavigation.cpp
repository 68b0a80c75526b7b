/*
 * Turns the selected level's pieces into collider geometry and pairs it with a surface built
 * straight from the scene's JSON, before any scene object exists. PrepareLevelNavigation asks
 * CrossScene for the level first, then ControllerSurface for the surface, then walks the sections,
 * and hands both results to BakeAhead as one named step. Each missing input ends in an empty list,
 * not in an error.
 */
#include "game/battle/LevelNavigation.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/ColliderGeometry.h"
#include "game/data/LevelProperties.h"
#include "game/services/CrossScene.h"

namespace game {
namespace {

// The NavSurface of the scene's object that holds the controller, loaded alone from its fields.
std::unique_ptr<engine::NavSurface> ControllerSurface(const nlohmann::json& scene, const std::string& file) {
    const auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array()) return nullptr;
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("NavSurface");
    if (type == nullptr || !type->make) return nullptr;
    for (const nlohmann::json& object : *objects) {
        const auto components = object.find("components");
        if (components == object.end() || !components->is_array()) continue;
        const nlohmann::json* surface = nullptr;
        bool controller = false;
        for (const nlohmann::json& component : *components) {
            // Throws a JSON type error if the component is not an object or its type is not a
            // string; the caller's catch turns that into no step.
            const std::string kind = component.value("type", "");
            if (kind == "NavSurface") surface = &component;
            // Remembered across the whole array, so the surface may stand before or after the
            // GameControl component.
            controller = controller || kind == "GameControl";
        }
        if (!controller || surface == nullptr) continue;
        std::unique_ptr<engine::Component> made = type->make();
        engine::LoadContext context(file);
        for (const auto& [name, value] : surface->items()) {
            if (name == "type") continue;
            const engine::FieldTable::Field* field = type->fields.Find(name);
            if (field == nullptr) return nullptr;  // the build reports it
            field->load(*made, value, context, "/" + name);
        }
        // Ownership passes from the base pointer to the derived one; the cast holds because the
        // registry's NavSurface entry made the object.
        return std::unique_ptr<engine::NavSurface>(static_cast<engine::NavSurface*>(made.release()));
    }
    return nullptr;
}

}  // namespace

std::vector<engine::PrepareStep> PrepareLevelNavigation(engine::World& world, const nlohmann::json& scene,
                                                        const std::string& file) {
    const CrossScene* crossScene = CrossScene::Instance();
    if (crossScene == nullptr || crossScene->levelProperties == nullptr) return {};
    std::unique_ptr<engine::NavSurface> surface;
    try {
        surface = ControllerSurface(scene, file);
    } catch (const std::exception&) {
        return {};  // a field the build will refuse, and say where
    }
    if (surface == nullptr) return {};
    // Layers are bits of a mask: walkable 0x100 and obstacle 0x200 give 0x300, so one gathering
    // takes colliders of both kinds.
    const std::uint32_t layers = surface->walkableLayers | surface->obstacleLayers;
    std::vector<engine::ColliderGeometry> geometry;
    // As PrintLevel places them: each section's template at its position, with its own rotation.
    for (const Piece& section : crossScene->levelProperties->Sections) {
        const engine::SceneObject* source = section.piecePrefab.Get();
        // One section without its template gives up the whole step, since geometry lacking a piece
        // would not describe the level.
        if (source == nullptr) return {};
        std::optional<std::vector<engine::ColliderGeometry>> piece = engine::TemplateGeometry(
            *source, section.postion, source->GetTransform().LocalRotation(), layers);
        if (!piece) return {};
        geometry.insert(geometry.end(), std::make_move_iterator(piece->begin()),
                        std::make_move_iterator(piece->end()));
    }
    return {{"navigation", engine::NavSurface::BakeAhead(world, *surface, geometry)}};
}

}  // namespace game
