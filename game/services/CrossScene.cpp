/*
 * Keeps the level catalogue and the level choice on one object that outlives scene loads. The
 * catalogue field fills two shared records, creation settles which object holds the static
 * instance, and Start looks up the ads component and counts the levels. Selecting a level goes
 * from its index to an entry, then through that entry's levelIndexEnv to a layout, so both records
 * must be set before it.
 */
#include "game/services/CrossScene.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/data/LevelCatalogue.h"

namespace game {

engine::Ref<CrossScene> CrossScene::_instance;

void CrossScene::DeclareFields(engine::FieldBuilder<CrossScene>& fields) {
    fields.Custom(
        "catalogue",
        [](CrossScene& self, const engine::Json& json, engine::LoadContext& context,
           const std::string& path) {
            if (!json.is_string()) context.Fail(path, "expected the path of a level catalogue file");
            const std::filesystem::path file = context.Beside(json.get<std::string>());
            self.UseCatalogue(LevelCatalogue::Load(file));
        },
        [](const CrossScene& self) {
            // The file's path is not kept, so this writes counts: 20 levels on 5 layouts give
            // {"levels": 20, "layouts": 5}, and a missing record counts as 0.
            return engine::Json{{"levels", self.levelConfig ? self.levelConfig->levels.size() : 0},
                                {"layouts", self.levelData ? self.levelData->levels.size() : 0}};
        });
}

// The records are shared, so the catalogue passed in may be a temporary. A selection made earlier
// still points into the old records: select a level again after this.
void CrossScene::UseCatalogue(const LevelCatalogue& catalogue) {
    levelConfig = catalogue.levelConfig;
    levelData = catalogue.levelData;
}

void CrossScene::OnCreate() {
    CrossScene* current = _instance.Get();
    // A duplicate returns before it touches _instance or the survival flag, so the first object's
    // claim stands.
    if (current != nullptr && current != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    _instance = this;
    // Only a root survives a scene load (a child follows its root).
    Owner().Root().SetSurvivesSceneLoad(true);
}

void CrossScene::OnDestroy() {
    // Ids start afresh in every world: a stale reference must not outlive its world.
    if (_instance.Raw() == this) _instance = {};
}

void CrossScene::Start() {
    adsManager = nullptr;
    const auto& registry = engine::ComponentRegistry::Instance();
    for (const auto& component : Owner().Components()) {
        // Matching by registered name spares this code the ads type; AdsManagerAs casts later. A
        // component with no registered type is passed over.
        const engine::ComponentType* type = registry.Find(*component);
        if (type != nullptr && type->name == "AdsManager" && component->IsAlive()) {
            adsManager = component.get();
            break;
        }
    }
    levelCount = levelConfig ? static_cast<std::int32_t>(levelConfig->levels.size()) : 0;
}

void CrossScene::setLevelWillLoad(std::int32_t levelIndex) {
    currentLevelIndex = levelIndex;
    const auto count = levelConfig ? levelConfig->levels.size() : 0;
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= count) {
        throw std::out_of_range("level " + std::to_string(levelIndex) + " is outside the catalogue's " +
                                std::to_string(count) + " levels");
    }
    // Set before the layout is checked: if that check throws, this is the new entry while
    // levelProperties and isLastLevel still describe the old selection.
    configProperties = &levelConfig->levels[static_cast<std::size_t>(levelIndex)];
    const std::int32_t layout = configProperties->levelIndexEnv;
    const auto layouts = levelData ? levelData->levels.size() : 0;
    if (layout < 0 || static_cast<std::size_t>(layout) >= layouts) {
        throw std::out_of_range("level " + std::to_string(levelIndex) + " names layout " +
                                std::to_string(layout) + ", outside the catalogue's " +
                                std::to_string(layouts) + " layouts");
    }
    levelProperties = &levelData->levels[static_cast<std::size_t>(layout)];
    // With 20 levels, index 19 gives 19 >= 19, true; index 18 gives false.
    isLastLevel = static_cast<std::int64_t>(levelIndex) >= static_cast<std::int64_t>(count) - 1;
}

}  // namespace game
