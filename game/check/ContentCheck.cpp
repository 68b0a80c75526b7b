/*
 * Loads a content folder into a world made for the purpose and gathers each fault as a line of
 * text, so that one run reports many faults instead of stopping at the first. CheckContent points
 * the asset root and the animation library at the folder, then a Checker reads the files once and
 * passes over them in a fixed order: sounds and looks, templates, animation, the references
 * between them, settings, and scene objects last. The passes share the parsed files, the world's
 * template store and one list of breaches. Loaders report by throwing, and each pass catches per
 * file and goes on to the next.
 */
#include "game/check/ContentCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/AssetPath.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/check/AnimatorCheck.h"
#include "game/check/ContentFiles.h"
#include "game/content/GameSetup.h"
#include "game/data/LevelCatalogue.h"
#include "game/data/LinkSettings.h"
#include "game/frontend/UiLooksFile.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Points the engine's asset root at the folder being checked, and back when done.
class AssetRootScope {
public:
    // The old root is saved in the initialiser list, which runs before the body replaces it; the
    // destructor then restores it on a normal return and on an exception alike.
    explicit AssetRootScope(const std::filesystem::path& root) : previous_(engine::AssetRoot()) {
        engine::SetAssetRoot(root);
    }
    ~AssetRootScope() { engine::SetAssetRoot(previous_); }
    // A copy would restore the root a second time, perhaps while the first scope is still in use.
    AssetRootScope(const AssetRootScope&) = delete;
    AssetRootScope& operator=(const AssetRootScope&) = delete;

private:
    std::filesystem::path previous_;
};

// The names of a file's tags and layers: {"tags": ["Player", ...], "layers": {"Walkable": 8, ...}}.
struct Names {
    std::set<std::string> tags;
    // Numbers without their names, because objects and ignored pairs refer to a layer by number.
    std::set<long long> layers;
};

// Runs the passes over one folder. files_ is filled at the start of Run and not changed
// afterwards, which the pointers in loaded_ and those returned by Find depend on; a pass that
// added or removed files would leave them dangling.
class Checker {
public:
    Checker(const std::filesystem::path& assets, engine::World& world, bool whole)
        : assets_(assets), world_(world), whole_(whole) {}

    std::vector<std::string> Run() {
        files_ = ReadContentFiles(assets_, breaches_);
        if (whole_) {
            CheckSoundRecipes();
            CheckSettingsThere();
            CheckScenesThere();
        }
        UseLooks();
        LoadTemplateFiles();
        LoadAnimationFiles();
        CheckTemplateNames();
        // Before any scene's objects are in: those may share a name with a missing template.
        for (const ContentFile& file : files_) {
            // A larger count afterwards means this file added a breach: 3 before and 5 after marks
            // it unloadable. Files that are not scenes add nothing here, so they are not marked.
            const std::size_t before = breaches_.size();
            if (IsSceneFile(file)) CheckTemplateKeys(file);
            // Its load would stop at the same key, and say it again.
            if (breaches_.size() != before) unloadable_.insert(file.name);
        }
        std::vector<engine::SceneObject*> roots;
        // At this point loaded_ holds template files alone, as LoadTemplateFiles is what fills it;
        // scene files get the same two checks in LoadObjectFiles.
        for (const ContentFile* file : loaded_) {
            ForEachRoot(*file,
                        [&roots](engine::SceneObject& root, const ObjectNode&) { roots.push_back(&root); });
        }
        CheckAnimators(roots, breaches_);
        for (const ContentFile* file : loaded_) CheckNamingFields(*file);
        CheckCatalogues();
        CheckSettings();
        // Last: scene objects load as templates, and may share a name with one.
        LoadObjectFiles();
        // One fault met by two routes (a scene's catalogue and the catalogue's own file) is one line.
        std::vector<std::string> lines;
        std::set<std::string> seen;
        for (std::string& line : breaches_) {
            // The set takes a copy before the line is moved out, and insert reports whether it was
            // new, so the first occurrence stays in its place and later ones drop out.
            if (seen.insert(line).second) lines.push_back(std::move(line));
        }
        return lines;
    }

private:
    // Decided by content and not by a scenes folder: a document outside templates with an
    // "objects" key counts, wherever it lies.
    static bool IsSceneFile(const ContentFile& file) {
        return file.folder != "templates" && file.json.is_object() && file.json.contains("objects");
    }

    // The sounds every clip name must be made by: the recipes, read as the game reads them.
    void CheckSoundRecipes() {
        if (!std::filesystem::is_directory(assets_ / "audio")) {
            breaches_.push_back(BreachLine((assets_ / "audio").string(), "",
                                           "no such folder; the game reads its sound recipes here"));
            return;
        }
        try {
            UseSoundRecipes(world_, assets_ / "audio");
        } catch (const engine::ContentError& error) {
            Fail(error);
        }
    }

    // The settings the game reads at start-up are there, and the links load as the game loads them.
    void CheckSettingsThere() {
        for (const char* relative :
             {"settings/physics.json", "settings/tags-and-layers.json", "settings/links.json"}) {
            if (Find(relative) == nullptr) {
                breaches_.push_back(
                    BreachLine((assets_ / relative).string(), "", "no such file; the game reads it"));
            }
        }
        // The loop above has already reported the missing file, and loading it regardless would
        // report it twice.
        if (Find("settings/links.json") == nullptr) return;
        try {
            LinkSettings::Load(assets_ / "settings/links.json");
        } catch (const engine::ContentError& error) {
            Fail(error);
        }
    }

    // The UI's looks, read as the game reads them, before the templates that name its panels.
    // A part of the content (a fixture) may go without them; the whole content may not.
    void UseLooks() {
        const std::filesystem::path file = assets_ / "ui/looks.json";
        if (Find("ui/looks.json") == nullptr) {
            if (whole_) breaches_.push_back(BreachLine(file.string(), "", "no such file; the game reads it"));
            return;
        }
        try {
            UseUiLooks(file);
        } catch (const engine::ContentError& error) {
            Fail(error);
        }
    }

    // Each scene the game opens by name has its file.
    void CheckScenesThere() {
        for (const std::string& scene : ScenesOpenedByName()) {
            // The fault is made here and not thrown, so one missing scene does not hide the next.
            if (Find("scenes/" + scene + ".json") == nullptr) Fail(MissingSceneFault(scene));
        }
    }

    // With assets "content", the file "content/levels/a.json" gives "levels/a.json". The generic
    // form keeps forward slashes on Windows too, which the comparison in Find needs.
    std::string Relative(const ContentFile& file) const {
        return file.path.lexically_relative(assets_).generic_string();
    }

    void Fail(const engine::ContentError& error) { breaches_.push_back(error.what()); }

    // The roots that a loaded file defined, as the store holds them.
    void ForEachRoot(const ContentFile& file,
                     const std::function<void(engine::SceneObject&, const ObjectNode&)>& visit) {
        ForEachObjectNode(file, [&](const ObjectNode& node) {
            // A slash marks a child: "Hero" is looked up in the store, "Hero/Hips" is passed over,
            // as it is reached through its root.
            if (node.objectPath.find('/') != std::string::npos) return;
            if (engine::SceneObject* root = world_.Templates().Find(node.objectPath)) visit(*root, node);
        });
    }

    // templateFiles and documents grow in step, so an index from TemplateLoadOrder fits both: an
    // order of 2, 0, 1 loads the third template file first. The order matters because a file that
    // copies a template must come after the file that defines it.
    void LoadTemplateFiles() {
        std::map<std::string, std::string> definedIn;
        std::vector<const ContentFile*> templateFiles;
        std::vector<const Json*> documents;
        for (const ContentFile& file : files_) {
            if (file.folder != "templates") continue;
            templateFiles.push_back(&file);
            documents.push_back(&file.json);
        }
        for (const std::size_t index : TemplateLoadOrder(documents)) {
            const ContentFile& file = *templateFiles[index];
            ForEachObjectNode(file, [&](const ObjectNode& node) {
                if (node.objectPath.find('/') != std::string::npos) return;
                // On a duplicate, emplace keeps the first entry and returns it, so the line can
                // name the file that defined the template earlier. Earlier means in load order,
                // not in path order.
                const auto [earlier, added] = definedIn.emplace(node.objectPath, file.name);
                if (!added) {
                    breaches_.push_back(BreachLine(
                        file.name, node.jsonPath + "/name",
                        "a template \"" + node.objectPath + "\" is defined already in " + earlier->second));
                }
            });
            try {
                loader_.LoadTemplates(file.json, file.name);
                // Reached when the load did not throw, so later passes over loaded_ skip files
                // whose objects may be incomplete.
                loaded_.push_back(&file);
            } catch (const engine::ContentError& error) {
                Fail(error);
            }
        }
    }

    // Goes by the end of the file name, in whichever folder it lies. Controllers are loaded
    // through the library by their path relative to the assets, which CheckContent has set as its
    // root; clips are parsed from the JSON already read and the result is dropped, since the parse
    // itself is the check.
    void LoadAnimationFiles() {
        auto& library = world_.GetService<engine::AnimationSystem>().Library();
        for (const ContentFile& file : files_) {
            const std::string name = file.path.filename().string();
            try {
                if (name.ends_with(".controller.json")) library.Controller(Relative(file));
                if (name.ends_with(".clip.json")) engine::AnimationClip::FromJson(file.json, file.name);
            } catch (const engine::ContentError& error) {
                Fail(error);
            }
        }
    }

    void CheckTemplateNames() {
        // Asked after the last template file has loaded, because a name that is missing while one
        // file loads may be defined by a later one.
        for (std::string& line : loader_.MissingTemplateNames()) breaches_.push_back(std::move(line));
        for (const ContentFile* file : loaded_) CheckTemplateKeys(*file);
    }

    // A node that copies a template names it by its "template" key; in a scene it names no parts.
    void CheckTemplateKeys(const ContentFile& file) {
        ForEachObjectNode(file, [&](const ObjectNode& node) {
            const auto from = node.json.find("template");
            // A node without the key, or with a value that is not a string, names no template, so
            // there is nothing to look up.
            if (from == node.json.end() || !from->is_string()) return;
            for (const char* key : {"components", "children"}) {
                if (IsSceneFile(file) && node.json.contains(key)) {
                    breaches_.push_back(BreachLine(file.name, node.jsonPath + "/" + key,
                                                   engine::ContentLoader::kSceneCopyKeepsItsParts));
                }
            }
            if (!world_.Templates().Contains(from->get<std::string>())) {
                breaches_.push_back(BreachLine(file.name, node.jsonPath + "/template",
                                               "no template named \"" + from->get<std::string>() + "\""));
            }
        });
    }

    // Component fields that name an operation name one of their own object's behaviours; a
    // "scene" field (a button's) names a scene the content has.
    void CheckNamingFields(const ContentFile& file) {
        ForEachObjectNode(file, [&](const ObjectNode& node) {
            const auto components = node.json.find("components");
            if (components == node.json.end() || !components->is_array()) return;
            // The JSON gives the path to report, but the operations are declared by the built
            // object, so each node is matched to its object; a node with no such object is
            // skipped.
            const engine::SceneObject* object = Built(node.objectPath);
            if (object == nullptr) return;
            for (std::size_t i = 0; i < components->size(); ++i) {
                if (!(*components)[i].is_object()) continue;
                for (const auto& [key, value] : (*components)[i].items()) {
                    if (!value.is_string()) continue;
                    // For example "/templates/0/components/2/operation": the node's own path, the
                    // component's index in its array, then the field.
                    const std::string at = node.jsonPath + "/components/" + std::to_string(i) + "/" + key;
                    const std::string name = value.get<std::string>();
                    if (NamesOperation(key) && !DeclaresOperation(*object, name)) {
                        breaches_.push_back(BreachLine(file.name, at,
                                                       "no behaviour of \"" + node.objectPath +
                                                           "\" declares the operation \"" + name + "\""));
                    }
                    // Asked for whole content alone, since a fixture may name a scene without
                    // carrying its file.
                    if (key == "scene" && whole_ && Find("scenes/" + name + ".json") == nullptr)
                        breaches_.push_back(
                            BreachLine(file.name, at, "no scene \"" + name + "\" in scenes/"));
                }
            }
        });
    }

    // Finds the object for a node's path. "Hero/Hips/Torso" looks up the root "Hero" and asks it
    // for "Hips/Torso"; "Hero" has no slash, so the whole string is the root's name and the root
    // itself is returned. Null when the root is not in the store.
    const engine::SceneObject* Built(const std::string& objectPath) const {
        const std::size_t slash = objectPath.find('/');
        const engine::SceneObject* root = world_.Templates().Find(objectPath.substr(0, slash));
        if (root == nullptr || slash == std::string::npos) return root;
        return root->FindChild(objectPath.substr(slash + 1));
    }

    void CheckCatalogues() {
        for (const ContentFile& file : files_) {
            if (file.folder != "levels" || !file.json.is_object() || !file.json.contains("levelConfig"))
                continue;
            try {
                const LevelCatalogue catalogue = LevelCatalogue::Load(file.json, file.name);
                // Faults against the templates come back as a list and each becomes a line,
                // whereas a fault in the catalogue's own fields throws and ends that file. The
                // template store must be filled by then, which the order in Run sees to.
                for (const engine::ContentError& fault : catalogue.TemplateFaults(world_.Templates()))
                    Fail(fault);
            } catch (const engine::ContentError& error) {
                Fail(error);
            }
        }
    }

    // The physics settings are loaded whether or not the names file exists. The tag and layer
    // checks need a names file that reads without a fault; otherwise they are left out, as there
    // would be nothing to compare with.
    void CheckSettings() {
        const ContentFile* physics = Find("settings/physics.json");
        if (physics != nullptr) {
            try {
                engine::PhysicsSettings::Load(physics->path);
            } catch (const std::exception& error) {
                breaches_.push_back(error.what());
            }
        }
        const ContentFile* namesFile = Find("settings/tags-and-layers.json");
        if (namesFile == nullptr) return;
        const std::optional<Names> names = ReadNames(*namesFile);
        if (!names) return;
        for (const ContentFile& file : files_) {
            ForEachObjectNode(file, [&](const ObjectNode& node) {
                const auto tag = node.json.find("tag");
                // An empty tag counts as no tag and is let through, as is a node without the key.
                if (tag != node.json.end() && tag->is_string() && !tag->get<std::string>().empty() &&
                    names->tags.count(tag->get<std::string>()) == 0) {
                    breaches_.push_back(BreachLine(
                        file.name, node.jsonPath + "/tag",
                        "the tag \"" + tag->get<std::string>() + "\" is not in " + namesFile->name));
                }
                const auto layer = node.json.find("layer");
                if (layer != node.json.end() && layer->is_number_integer() &&
                    names->layers.count(layer->get<long long>()) == 0) {
                    breaches_.push_back(BreachLine(file.name, node.jsonPath + "/layer",
                                                   "layer " + std::to_string(layer->get<long long>()) +
                                                       " is not in " + namesFile->name));
                }
            });
        }
        // The key must be known to exist before the lookup below: on a const JSON value,
        // operator[] may not be used with a missing key.
        if (physics == nullptr || !physics->json.is_object() || !physics->json.contains("ignoredLayerPairs"))
            return;
        const Json& pairs = physics->json["ignoredLayerPairs"];
        // The array test stands in the loop condition, ahead of size(), so a value of another kind
        // gives no rounds. If layer 8 is listed and 40 is not, a second pair of [8, 40] gives a
        // line at "/ignoredLayerPairs/1/1".
        for (std::size_t i = 0; pairs.is_array() && i < pairs.size(); ++i) {
            for (std::size_t j = 0; pairs[i].is_array() && j < pairs[i].size(); ++j) {
                const Json& layer = pairs[i][j];
                if (layer.is_number_integer() && names->layers.count(layer.get<long long>()) == 0) {
                    breaches_.push_back(BreachLine(
                        physics->name, "/ignoredLayerPairs/" + std::to_string(i) + "/" + std::to_string(j),
                        "layer " + std::to_string(layer.get<long long>()) + " is not in " + namesFile->name));
                }
            }
        }
    }

    std::optional<Names> ReadNames(const ContentFile& file) {
        Names names;
        const Json& json = file.json;
        // Reports the fault and yields nullopt, so that one return statement does both. The first
        // fault abandons the file, since a half-read list would make valid tags and layers look
        // unknown.
        const auto fail = [&](const std::string& at, const std::string& problem) {
            breaches_.push_back(BreachLine(file.name, at, problem));
            return std::nullopt;
        };
        if (!json.is_object() || !json.contains("tags") || !json["tags"].is_array())
            return fail("/tags", "expected an array of tags");
        if (!json.contains("layers") || !json["layers"].is_object())
            return fail("/layers", "expected an object of layer numbers by name");
        for (std::size_t i = 0; i < json["tags"].size(); ++i) {
            if (!json["tags"][i].is_string()) return fail("/tags/" + std::to_string(i), "expected a string");
            names.tags.insert(json["tags"][i].get<std::string>());
        }
        for (const auto& [name, number] : json["layers"].items()) {
            if (!number.is_number_integer())
                return fail("/layers/" + name, "expected a layer number, 0 to 31");
            names.layers.insert(number.get<long long>());
        }
        return names;
    }

    // Scene objects are checked as templates are, which runs no behaviour's lifecycle.
    void LoadObjectFiles() {
        for (const ContentFile& file : files_) {
            if (!IsSceneFile(file) || unloadable_.contains(file.name)) continue;
            const auto asObjects = [](std::string line) {
                const std::size_t at = line.find(": at /templates");
                // 15 is the length of ": at /templates". A line reading ": at /templates/3/name"
                // becomes ": at /objects/3/name", the place where the reader will find it in the
                // scene file; a line without that text is left as it is.
                if (at != std::string::npos) line.replace(at, 15, ": at /objects");
                return line;
            };
            // A new loader for each file, so that the missing names asked of it below are this
            // scene's own and not those of the templates or of another scene.
            engine::ContentLoader loader(world_);
            try {
                // The loader reads its nodes under a "templates" key, so the scene's objects are
                // wrapped in a document of that shape. This is why its error paths need asObjects.
                // Both checks after it stand in the same try, so a load that throws skips them.
                loader.LoadTemplates(Json{{"templates", file.json["objects"]}}, file.name);
                CheckSceneAnimators(file);
                CheckNamingFields(file);
            } catch (const engine::ContentError& error) {
                breaches_.push_back(asObjects(error.what()));
            }
            for (std::string& line : loader.MissingTemplateNames())
                breaches_.push_back(asObjects(std::move(line)));
        }
    }

    // A scene's own animated objects (a cut scene's actor) meet the rules of a template's;
    // instances of templates were checked with their templates.
    void CheckSceneAnimators(const ContentFile& file) {
        std::vector<engine::SceneObject*> roots;
        ForEachRoot(file, [&roots](engine::SceneObject& root, const ObjectNode& node) {
            // The raw node decides, because the built object no longer shows in its JSON whether
            // it was copied from a template.
            if (!node.json.contains("template")) roots.push_back(&root);
        });
        CheckAnimators(roots, breaches_);
    }

    // Null when no parsed file has that relative path. The pointer is into files_ and is good for
    // as long as the Checker lives.
    const ContentFile* Find(const std::string& relative) const {
        for (const ContentFile& file : files_) {
            if (Relative(file) == relative) return &file;
        }
        return nullptr;
    }

    std::filesystem::path assets_;
    engine::World& world_;
    bool whole_;
    // Must stay below world_: members are initialised in the order of their declaration, and this
    // one uses that reference.
    engine::ContentLoader loader_{world_};
    std::vector<ContentFile> files_;
    std::vector<const ContentFile*> loaded_;
    std::set<std::string> unloadable_;  // scene files whose "template" keys name no template
    std::vector<std::string> breaches_;
};

}  // namespace

std::vector<std::string> CheckContent(const std::filesystem::path& assets, bool whole) {
    engine::World world;
    // Comes before the Checker runs, since loading looks component types up by name.
    RegisterContentTypes();
    std::vector<std::string> breaches;
    const AssetRootScope scope(assets);
    auto& library = world.GetService<engine::AnimationSystem>().Library();
    const std::filesystem::path previousLibraryRoot = library.Root();
    // The library has a root of its own besides the engine's asset root, so both are pointed at
    // the folder before any file is loaded.
    library.SetRoot(assets);
    std::vector<std::string> found = Checker(assets, world, whole).Run();
    library.SetRoot(previousLibraryRoot);
    breaches.insert(breaches.end(), found.begin(), found.end());
    return breaches;
}

}  // namespace game
