#include "game/content/SceneFile.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/AssetPath.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/content/SceneAssets.h"

namespace game {
namespace {

using Json = nlohmann::json;

// The scene's file as a background load read it, for the build that follows on the main thread.
struct PreparedDocument {
    std::mutex mutex;
    std::shared_ptr<const Json> document;
};

// One background load's work in progress, handed from step to step on the loading thread.
struct Preparation {
    std::string text;
    bool read = false;
    std::shared_ptr<const Json> document;  // the fresh one, else the one parsed at registration
    SceneAssets assets;
};

// The canvas scale the scene's texts will be drawn at: the current screen's, at the reference
// size every canvas of the game has.
float UiScale(engine::World& world) {
    const engine::UiSystem* ui = world.FindService<engine::UiSystem>();
    return ui == nullptr ? 1.0f
                         : engine::Canvas::ScaleFor(engine::Canvas().referenceSize, ui->SafeArea().size);
}

// The steps that run ahead of the switch: the file read and parsed again (a file that no longer
// reads or parses is left to the document parsed at registration), then the clips and font sizes
// that the file and the templates it instantiates name, into the caches the build reads.
std::vector<engine::PrepareStep> PrepareSteps(engine::World& world, const std::filesystem::path& file,
                                              const std::shared_ptr<const Json>& registered,
                                              const std::shared_ptr<PreparedDocument>& prepared) {
    auto work = std::make_shared<Preparation>();
    const float scale = UiScale(world);
    // Templates live in the world: their texts are gathered here, on the main thread.
    work->assets.AddTemplates(*registered, world.Templates(), scale);
    std::shared_ptr<engine::ClipCache> clips = world.GetService<engine::Audio>().Clips();
    auto read = [work, file] {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        work->read = static_cast<bool>(in);
        work->text = text.str();
    };
    auto parse = [work, registered, prepared, scale] {
        auto document = std::make_shared<const Json>(Json::parse(work->text, nullptr, false));
        work->document = registered;
        if (work->read && !document->is_discarded()) {
            work->document = document;
            const std::lock_guard lock(prepared->mutex);
            prepared->document = std::move(document);
        }
        work->assets.AddDocument(*work->document, scale);
    };
    auto sounds = [work, clips] { work->assets.LoadClips(*clips); };
    auto fonts = [work] { work->assets.OpenFonts(); };
    return {{"read", read}, {"parse", parse}, {"sounds", sounds}, {"fonts", fonts}};
}

}  // namespace

engine::SceneDefinition SceneFromFile(std::string name, SceneStep step, ScenePrepare more) {
    const std::filesystem::path file = engine::AssetPath("scenes/" + name + ".json");
    auto document = std::make_shared<const Json>(engine::ContentLoader::ReadJson(file));
    auto prepared = std::make_shared<PreparedDocument>();
    auto build = [file, document, prepared, step = std::move(step)](engine::World& world) {
        std::shared_ptr<const Json> fresh;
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
    auto prepare = [file, document, prepared, more = std::move(more)](engine::World& world) {
        std::vector<engine::PrepareStep> steps = PrepareSteps(world, file, document, prepared);
        if (more) {
            for (engine::PrepareStep& extra : more(world, *document, file.string()))
                steps.push_back(std::move(extra));
        }
        return steps;
    };
    return {std::move(name), std::move(build), std::move(prepare)};
}

}  // namespace game
