/*
 * Gets the game ready to run: registers the component types, loads settings, templates, level
 * catalogue and scenes, and picks the level to start with. RegisterGame drives the set-up in an
 * order that matters, since later steps use what earlier ones put in place. Template files are
 * read in parallel but loaded one at a time, each after the files whose templates it copies where
 * that is possible. Content faults are thrown as errors that name the file, so that bad content
 * stops the start. SelectLevel and SelectLaunchLevel work on the cross-scene state, which must
 * exist by then.
 */
#include "game/content/GameSetup.h"
#include "game/frontend/Interruptions.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/anim/AnimComponents.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/SoundRecipeFile.h"
#include "engine/core/AssetPath.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/TagList.h"
#include "engine/core/Threads.h"
#include "engine/core/World.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/ads/AdsComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/battle/LevelNavigation.h"
#include "game/content/EnemiesReport.h"
#include "game/content/EnemyLightningStrike.h"
#include "game/content/EnvironmentKit.h"
#include "game/content/LayoutLook.h"
#include "game/content/LevelScene.h"
#include "game/content/MeshSharing.h"
#include "game/content/SaveOpener.h"
#include "game/content/SceneFile.h"
#include "game/content/StartScene.h"
#include "game/content/TouchControls.h"
#include "game/data/Constants.h"
#include "game/data/DataComponents.h"
#include "game/data/LevelCatalogue.h"
#include "game/data/PlayerDatabase.h"
#include "game/effects/EffectComponents.h"
#include "game/enemies/EnemyComponents.h"
#include "game/frontend/FrontendComponents.h"
#include "game/frontend/LaunchRule.h"
#include "game/frontend/SettingsPanel.h"
#include "game/frontend/UiLooksFile.h"
#include "game/player/PlayerComponents.h"
#include "game/services/CrossScene.h"
#include "game/services/ServiceComponents.h"

namespace game {
namespace {

// The *.json files under folder, by their paths relative to it, so that the order is the same
// on every machine whatever the file system lists first.
std::vector<std::filesystem::path> TemplateFilesIn(const std::filesystem::path& folder) {
    // Checked first so that a missing folder is reported as a content fault rather than a file
    // system exception.
    if (!std::filesystem::is_directory(folder))
        throw engine::ContentError(folder.string(), "", "no such folder");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // generic_string uses forward slashes on every platform, so the separator cannot change the
    // order.
    std::sort(files.begin(), files.end(), [&folder](const auto& a, const auto& b) {
        return a.lexically_relative(folder).generic_string() < b.lexically_relative(folder).generic_string();
    });
    return files;
}

// A template's name with its place in the document, such as "/templates/2/name" for the third
// entry, so that an error can point at it.
struct DeclaredName {
    std::string name;
    std::string jsonPath;
};

// The template names a file declares; entries without a name are left to the loader to refuse.
std::vector<DeclaredName> DeclaredNames(const nlohmann::json& document) {
    std::vector<DeclaredName> names;
    if (!document.is_object()) return names;
    const auto list = document.find("templates");
    if (list == document.end() || !list->is_array()) return names;
    // The index counts the skipped entries too, so the path in an error matches the entry's real
    // place in the array.
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
            names.push_back({entry["name"].get<std::string>(), "/templates/" + std::to_string(i) + "/name"});
        }
    }
    return names;
}

// A second definition would silently replace the first: refuse it before the file loads, and
// say where the first one came from.
void RefuseRedefinitions(engine::World& world, const std::vector<DeclaredName>& names,
                         const std::map<std::string, std::string, std::less<>>& definedIn,
                         const std::filesystem::path& file) {
    // The views point into names, which outlives this set.
    std::set<std::string_view> here;
    for (const DeclaredName& declared : names) {
        // A repeat within the file has to be caught here, because this file's templates are not in
        // the world yet and Contains would not find the first one.
        const bool twiceHere = !here.insert(declared.name).second;
        if (!twiceHere && !world.Templates().Contains(declared.name)) continue;
        // Holds for a name the world knows but no earlier file of this load has declared.
        std::string where = "made by the game's code";
        if (twiceHere) {
            where = "earlier in this file";
        } else if (const auto earlier = definedIn.find(declared.name); earlier != definedIn.end()) {
            where = "from " + earlier->second;
        }
        throw engine::ContentError(file.string(), declared.jsonPath,
                                   "a template \"" + declared.name + "\" exists already (" + where + ")");
    }
}

// The template names a document's objects copy, at any depth.
void CopiedNames(const nlohmann::json& node, std::set<std::string>& names) {
    if (!node.is_object()) return;
    // A node can both copy a template and have children that copy others, so the search goes on
    // below it. The set drops repeats.
    if (const auto from = node.find("template"); from != node.end() && from->is_string())
        names.insert(from->get<std::string>());
    if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const nlohmann::json& child : *children) CopiedNames(child, names);
    }
}

}  // namespace

// Each round takes the first document in the given order whose copied templates are all loaded. If
// document 0 copies "B", document 1 defines "B" and document 2 copies nothing, the order is 1, 0,
// 2: document 0 waits one round and then comes before 2 again. Each round marks one document as
// loaded, so the loop ends even with a cycle, and the result holds every index once.
std::vector<std::size_t> TemplateLoadOrder(const std::vector<const nlohmann::json*>& documents) {
    std::map<std::string, std::size_t, std::less<>> definedBy;
    std::vector<std::set<std::string>> copies(documents.size());
    for (std::size_t i = 0; i < documents.size(); ++i) {
        // emplace keeps the first document to declare a name. A second one does not matter for the
        // order, as LoadTemplateFiles refuses it when its turn comes.
        for (const DeclaredName& declared : DeclaredNames(*documents[i])) definedBy.emplace(declared.name, i);
        const auto list = documents[i]->find("templates");
        if (!documents[i]->is_object() || list == documents[i]->end() || !list->is_array()) continue;
        for (const nlohmann::json& entry : *list) CopiedNames(entry, copies[i]);
    }
    std::vector<bool> loaded(documents.size(), false);
    // A name that none of the documents defines does not hold a file back, since no order could
    // help it: it may be in the world already, and otherwise it is left to the loader. A file that
    // copies its own templates does not wait for itself either.
    const auto ready = [&](std::size_t i) {
        return std::all_of(copies[i].begin(), copies[i].end(), [&](const std::string& name) {
            const auto by = definedBy.find(name);
            return by == definedBy.end() || by->second == i || loaded[by->second];
        });
    };
    std::vector<std::size_t> order;
    while (order.size() < documents.size()) {
        // The first in path order that can load; none (a cycle): the first left.
        std::size_t next = documents.size();
        // next equal to documents.size() means nothing is picked yet, and the loop condition stops
        // at the first match.
        for (std::size_t i = 0; i < documents.size() && next == documents.size(); ++i) {
            if (!loaded[i] && ready(i)) next = i;
        }
        for (std::size_t i = 0; i < documents.size() && next == documents.size(); ++i) {
            if (!loaded[i]) next = i;
        }
        loaded[next] = true;
        order.push_back(next);
    }
    return order;
}

// Must run before templates or scenes are loaded, because content names its components and the
// registry has to know them by then.
void RegisterContentTypes() {
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    engine::RegisterUiComponents();
    engine::RegisterAnimComponents();
    RegisterDataComponents();
    RegisterServiceComponents();
    RegisterPlayerComponents();
    RegisterBattleComponents();
    RegisterEnemyComponents();
    RegisterEffectComponents();
    InstallEnemyLightningStrike();
    RegisterFrontendComponents();
    RegisterAdsComponents();
    RegisterSceneryComponents();
    engine::ComponentRegistry::Instance().Register<SaveOpener>("SaveOpener");
    engine::ComponentRegistry::Instance().Register<LayoutLook>("LayoutLook");
    AddTouchControlSprites();
}

namespace {

// Most threads that read template files at once, the calling one among them.
constexpr int kMaxReaders = 4;

// Every file read and parsed, each on whichever of a few threads is free (on the calling thread
// alone where there are none). A fault is that of the first file in order that has one, as if
// they were read one after another.
std::vector<nlohmann::json> ReadJsonFiles(const std::vector<std::filesystem::path>& files) {
    // Both lists have their full size before a thread starts and do not grow afterwards. Each slot
    // is written by the one thread that drew its index, so no lock is needed.
    std::vector<nlohmann::json> documents(files.size());
    std::vector<std::exception_ptr> faults(files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment hands each index to exactly one thread. A thread that draws an
        // index past the end is done.
        for (std::size_t i = next++; i < files.size(); i = next++) {
            try {
                documents[i] = engine::ContentLoader::ReadJson(files[i]);
            } catch (...) {
                // An exception that left a helper thread would end the program, so it is kept in
                // the file's slot and thrown again on the calling thread.
                faults[i] = std::current_exception();
            }
        }
    };
    const int threads = std::clamp(engine::UsableThreads(), 1, kMaxReaders);
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread is a reader too, and makes no more readers than there
    // are files: with 4 threads allowed and 2 files, one helper starts.
    for (int t = 1; t < threads && static_cast<std::size_t>(t) < files.size(); ++t)
        helpers.emplace_back(work);
    work();
    // All helpers must be finished before the faults and documents are looked at, and before these
    // locals, which the helpers use by reference, go away.
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& fault : faults) {
        if (fault) std::rethrow_exception(fault);
    }
    return documents;
}

}  // namespace

// Reads every file first, then loads them one after another on the calling thread. The paths
// returned are in the order of loading, which can differ from the path order when one file copies
// from another.
std::vector<std::filesystem::path> LoadTemplateFiles(engine::World& world,
                                                     const std::filesystem::path& folder) {
    const std::vector<std::filesystem::path> found = TemplateFilesIn(folder);
    const std::vector<nlohmann::json> documents = ReadJsonFiles(found);
    // These point into documents, which must stay as it is until the loading is over.
    std::vector<const nlohmann::json*> pointers;
    pointers.reserve(documents.size());
    for (const nlohmann::json& document : documents) pointers.push_back(&document);
    engine::ContentLoader loader(world);
    std::map<std::string, std::string, std::less<>> definedIn;  // template name -> file
    MeshSharing meshes;
    std::vector<std::filesystem::path> files;
    for (const std::size_t index : TemplateLoadOrder(pointers)) {
        const std::filesystem::path& file = found[index];
        files.push_back(file);
        const nlohmann::json& document = documents[index];
        const std::vector<DeclaredName> names = DeclaredNames(document);
        // Has to come before LoadTemplates: afterwards the file's own names would be in the world
        // and look like redefinitions.
        RefuseRedefinitions(world, names, definedIn, file);
        loader.LoadTemplates(document, file.string());
        for (const DeclaredName& declared : names) {
            // Recorded only after the load, so that a later file declaring the same name can be
            // told which file came first.
            definedIn[declared.name] = file.string();
            meshes.Share(world.Templates().Get(declared.name));
        }
    }
    // Waits until all files are in, as a cycle can make a file load before one that it names.
    loader.CheckTemplateNames();
    return files;
}

// Each step may throw, and the ones after it then do not run. The component types come first
// because templates and scenes are built from them. The catalogue follows the templates because it
// is checked against them.
void RegisterGame(engine::World& world, const Setup&) {
    RegisterContentTypes();

    // The layer contact matrix: which layers' colliders touch at all.
    world.GetService<engine::PhysicsWorld>().SetSettings(
        engine::PhysicsSettings::Load(engine::AssetPath("settings/physics.json")));

    UseTagList(world, engine::AssetPath("settings/tags-and-layers.json"));
    UseSoundRecipes(world, engine::AssetPath("audio"));
    // Before the templates: they name its panels, and their UI components take its colours.
    UseUiLooks(engine::AssetPath("ui/looks.json"));
    LoadTemplateFiles(world, engine::AssetPath("templates"));
    // The catalogue against the templates, once at start-up: a level naming a missing piece or
    // enemy, or pieces that do not chain, stops the game here rather than in the middle of play.
    LevelCatalogue::Load(engine::AssetPath("levels/catalogue.json"), world.Templates());

    Constants::UseLinks(LinkSettings::Load(engine::AssetPath("settings/links.json")));
    // A scene is registered by being there: each file under scenes/, by its name. Those the code
    // opens by name must be among them, or a player would meet the gap in the middle of play.
    const std::vector<std::string> scenes = SceneFileNames(engine::AssetPath("scenes"));
    // The scenes the code opens are compared with the files before the first one is registered, so
    // a gap is reported with the path of the file that was expected.
    for (const std::string& name : ScenesOpenedByName()) {
        if (std::find(scenes.begin(), scenes.end(), name) == scenes.end()) throw MissingSceneFault(name);
    }
    for (const std::string& scene : scenes) {
        // The battle's navigation is baked while the loading screen shows.
        world.Scenes().Register(scene == kLevelScene ? SceneFromFile(scene, {}, PrepareLevelNavigation)
                                                     : SceneFromFile(scene));
    }
    AddEnemiesReportSection(world);
    KeepTheGameWhenAway(world);
    ApplySoundPreferences(world);
}

// Replaces the world's tag list only when the whole file has passed, so a bad entry leaves the
// earlier list in place. A tag written twice counts once, without an error.
void UseTagList(engine::World& world, const std::filesystem::path& file) {
    const engine::Json document = engine::ContentLoader::ReadJson(file);
    const auto tags = document.is_object() ? document.find("tags") : document.end();
    // The tests run left to right, so the iterator is read only when the document is an object
    // that has "tags".
    if (!document.is_object() || tags == document.end() || !tags->is_array())
        throw engine::ContentError(file.string(), "/tags", "expected an array of tags");
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < tags->size(); ++i) {
        if (!(*tags)[i].is_string())
            throw engine::ContentError(file.string(), "/tags/" + std::to_string(i), "expected a string");
        names.insert((*tags)[i].get<std::string>());
    }
    world.GetService<engine::TagList>().Set(std::move(names), file.string());
}

void UseSoundRecipes(engine::World& world, const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (error) throw engine::ContentError(folder.string(), "", "cannot read the folder of sound recipes");
    // Sorted so that of two files making the same sound, it is the same one that gets the blame on
    // each run.
    std::sort(files.begin(), files.end());
    std::set<std::string, std::less<>> names;
    for (const std::filesystem::path& file : files) {
        const std::vector<engine::SoundRecipe> recipes = engine::LoadSoundRecipes(file);
        for (const engine::SoundRecipe& recipe : recipes) {
            // The set spans all the files, so a name has to be unique across the whole folder and
            // not just within its file.
            if (!names.insert(recipe.name).second) {
                throw engine::ContentError(
                    file.string(), "/sounds/" + recipe.name,
                    "a sound \"" + recipe.name + "\" is made by an earlier recipe too");
            }
        }
    }
    // Only the names are handed on from here; the recipes read above are dropped once their names
    // are checked.
    world.GetService<engine::Audio>().Clips()->LimitFilesTo(std::move(names));
}

// Returns the error rather than throwing it, so the throw stands at the caller.
engine::ContentError MissingSceneFault(const std::string& scene) {
    return engine::ContentError(engine::AssetPath("scenes/" + scene + ".json").string(), "",
                                "no such file; the game opens the scene \"" + scene + "\"");
}

// Looks only at the folder itself, not below it, unlike the search for templates. A scene's name
// is its file name without the extension, and sorting makes the order of registration independent
// of the file system.
std::vector<std::string> SceneFileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    }
    if (error) throw engine::ContentError(folder.string(), "", "cannot read the folder of scenes");
    std::sort(names.begin(), names.end());
    return names;
}

// RegisterGame requires a file for each of these, so a scene that code opens by name belongs in
// this list to be checked at start-up.
std::vector<std::string> ScenesOpenedByName() {
    std::vector<std::string> scenes{kStartScene};
    scenes.insert(scenes.end(), std::begin(kFlowScenes), std::end(kFlowScenes));
    scenes.emplace_back(kLevelScene);
    return scenes;
}

const char* FirstScene() {
    return kStartScene;
}

// Throws logic_error when there is no cross-scene state to write to, and invalid_argument when the
// level is out of range, leaving the earlier choice as it was. With 10 levels, 0 to 9 are accepted
// and 10 is refused.
void SelectLevel(engine::World&, int level) {
    CrossScene* crossScene = CrossScene::Instance();
    if (crossScene == nullptr) throw std::logic_error("no cross-scene state to select a level in");
    if (level < 0 || crossScene->levelConfig == nullptr ||
        level >= static_cast<int>(crossScene->levelConfig->levels.size())) {
        const int count =
            crossScene->levelConfig == nullptr ? 0 : static_cast<int>(crossScene->levelConfig->levels.size());
        throw std::invalid_argument("--level " + std::to_string(level) + ": the game has levels 0 to " +
                                    std::to_string(count - 1));
    }
    crossScene->setLevelWillLoad(level);
}

// Needs the cross-scene state, its catalogue and the player database to be in place, so it has to
// run after they are created.
void SelectLaunchLevel(engine::World& world) {
    const CrossScene* crossScene = CrossScene::Instance();
    const PlayerDatabase* database = PlayerDatabase::instance();
    if (crossScene == nullptr || crossScene->levelConfig == nullptr || database == nullptr)
        throw std::logic_error("no save and catalogue to choose a level from");
    const int count = static_cast<int>(crossScene->levelConfig->levels.size());
    // The tutorial and the menu both lead on to a level the player picks; a battle asked for
    // straight away starts where the launch would have, or at the first level.
    const LaunchChoice choice = ChooseLaunch(database->playerData, count);
    // No level in the choice means the first one, and one past the end becomes the last: with 10
    // levels, 12 turns into 9. SelectLevel would refuse it otherwise.
    SelectLevel(world, std::clamp(choice.level.value_or(0), 0, count - 1));
}

}  // namespace game
