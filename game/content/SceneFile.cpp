#include "game/content/SceneFile.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/AssetPath.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"

namespace game {

engine::SceneDefinition SceneFromFile(std::string name, SceneStep step) {
    const std::filesystem::path file = engine::AssetPath("scenes/" + name + ".json");
    auto document = std::make_shared<const nlohmann::json>(engine::ContentLoader::ReadJson(file));
    auto build = [file, document, step = std::move(step)](engine::World& world) {
        engine::ContentLoader loader(world);
        const std::vector<engine::SceneObject*> roots = loader.LoadObjects(*document, file.string());
        try {
            loader.CheckTemplateNames();
        } catch (...) {
            for (engine::SceneObject* root : roots) world.Destroy(*root);
            throw;
        }
        if (step) step(world, roots);
    };
    return {std::move(name), std::move(build), {}};
}

}  // namespace game
