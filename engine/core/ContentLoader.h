#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class World;
class SceneObject;
class LoadContext;

// Builds scene objects and templates from the JSON files in assets/. An object is
//   {"name": "Hero", "tag": "Player", "layer": 8, "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "BoxCollider", "size": [1, 2, 1]}], "children": [ ... ]}
// or an instance of a template with overrides: {"template": "Pine", "name": "Pine 3", "position": [...]}.
// Inside a template file such an instance is a copy of the template, made at once: a template
// copies only templates of the files loaded before its own. Such a copy may also override the
// parts it copied: a child named as a copied child (or by a path of them, "Arm/Hand") applies
// onto it by the same rule, a new name adds a part, {"name": "Ear", "removed": true} leaves one out; a
// component of a type the copied object has sets only the fields it names on the n-th copied one of that
// type, any other is added. Only "name" is required; unknown keys and fields are errors (they are usually
// typos). References name objects by path from the roots of the same file ("Hero/Hand/Hammer"). Every error
// is a ContentError naming the file, the JSON path and the problem.
class ContentLoader {
public:
    explicit ContentLoader(World& world) : world_(world) {}

    // Runs on every template root a file defines, once its references are resolved and before
    // it joins the store, whoever loads the file: content that derives parts from its fields
    // (the meshes of generator components) builds them here, once per template. A step throws
    // ContentError for a fault and the file then adds nothing. A second step of one name
    // replaces the first.
    using TemplateStep =
        std::function<void(SceneObject& root, const std::string& fileName, const std::string& jsonPath)>;
    static void AddTemplateStep(const std::string& name, TemplateStep step);

    // Reads and parses a JSON file; ContentError when it is missing or malformed.
    static nlohmann::json ReadJson(const std::filesystem::path& file);

    // {"templates": [object, ...]}: each root becomes a template under its name.
    void LoadTemplates(const std::filesystem::path& file);
    void LoadTemplates(const nlohmann::json& document, const std::string& fileName);
    // {"objects": [object, ...]}: live objects in the current scene; returns the roots.
    std::vector<SceneObject*> LoadObjects(const std::filesystem::path& file);
    std::vector<SceneObject*> LoadObjects(const nlohmann::json& document, const std::string& fileName);

    // Why a scene's copy of a template may not name components or children: it is made live at
    // once, as the template is. The content checker, which loads scenes as templates, says it too.
    static constexpr const char* kSceneCopyKeepsItsParts =
        "a scene's copy of a template keeps its parts as they are; a copy in a template file may override "
        "them";

    // Every template named so far by a TemplateRef field or a "template" key must exist by now.
    void CheckTemplateNames() const;
    // The same check, every fault as one line ("file: at path: no template named ...").
    std::vector<std::string> MissingTemplateNames() const;

private:
    SceneObject& Build(const nlohmann::json& node, LoadContext& context, const std::string& path,
                       SceneObject* parent, bool asTemplate, std::vector<SceneObject*>* roots = nullptr);
    void CopyTemplate(const nlohmann::json& node, LoadContext& context, const std::string& path,
                      SceneObject& copy) const;
    // copy: the object is a copy of a template, onto which node's parts apply (see above);
    // part: it is a copied part that node found by its name or path.
    void ApplyCommon(SceneObject& object, const nlohmann::json& node, LoadContext& context,
                     const std::string& path, bool copy, bool part = false);
    void LoadComponents(SceneObject& object, const nlohmann::json& list, LoadContext& context,
                        const std::string& at, bool copy);

    World& world_;
    std::vector<std::pair<std::string, std::string>> templateNames_;  // (name, "file: at path")
};

}  // namespace engine
