#include "game/content/SceneFile.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AssetPath.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/World.h"

namespace game {
namespace {

// The scene's file as a background load read it, for the build that follows on the main thread.
struct PreparedDocument {
    std::mutex mutex;
    std::shared_ptr<const nlohmann::json> document;
};

// Reads and parses the file off the main thread, reporting each step. A file that no longer
// reads or parses is left to the document parsed at registration.
void PrepareDocument(const std::filesystem::path& file, PreparedDocument& prepared, engine::SceneLoad& load) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    load.SetPreparedFraction(0.5f);
    auto document = std::make_shared<nlohmann::json>(nlohmann::json::parse(text.str(), nullptr, false));
    load.SetPreparedFraction(1.0f);
    if (!in || document->is_discarded()) return;
    const std::lock_guard lock(prepared.mutex);
    prepared.document = std::move(document);
}

}  // namespace

engine::SceneDefinition SceneFromFile(std::string name, SceneStep step) {
    const std::filesystem::path file = engine::AssetPath("scenes/" + name + ".json");
    auto document = std::make_shared<const nlohmann::json>(engine::ContentLoader::ReadJson(file));
    auto prepared = std::make_shared<PreparedDocument>();
    auto build = [file, document, prepared, step = std::move(step)](engine::World& world) {
        std::shared_ptr<const nlohmann::json> fresh;
        {
            const std::lock_guard lock(prepared->mutex);
            fresh.swap(prepared->document);
        }
        engine::ContentLoader loader(world);
        const std::vector<engine::SceneObject*> roots =
            loader.LoadObjects(fresh ? *fresh : *document, file.string());
        try {
            loader.CheckTemplateNames();
        } catch (...) {
            for (engine::SceneObject* root : roots) world.Destroy(*root);
            throw;
        }
        if (step) step(world, roots);
    };
    auto prepare = [file, prepared](engine::SceneLoad& load) { PrepareDocument(file, *prepared, load); };
    return {std::move(name), std::move(build), std::move(prepare)};
}

}  // namespace game
