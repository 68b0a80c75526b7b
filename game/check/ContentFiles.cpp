/*
 * Finds and parses the JSON files below a folder, and walks the object nodes inside them.
 * ReadContentFiles yields the sorted files, and ForEachObjectNode passes each node to a callback
 * with its JSON path and its path of names.
 */
#include "game/check/ContentFiles.h"

#include <algorithm>

#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"

namespace game {

std::string BreachLine(const std::string& file, const std::string& jsonPath, const std::string& problem) {
    return file + ": at " + (jsonPath.empty() ? "/" : jsonPath) + ": " + problem;
}

std::vector<ContentFile> ReadContentFiles(const std::filesystem::path& assets,
                                          std::vector<std::string>& breaches) {
    std::vector<std::filesystem::path> paths;
    // The folder must exist: the iterator throws a filesystem_error otherwise, and the try block
    // below does not cover it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") paths.push_back(entry.path());
    }
    // The same order on every machine, whatever the file system lists first.
    std::sort(paths.begin(), paths.end(), [&assets](const auto& a, const auto& b) {
        return a.lexically_relative(assets).generic_string() < b.lexically_relative(assets).generic_string();
    });
    std::vector<ContentFile> files;
    for (const auto& path : paths) {
        try {
            const std::filesystem::path relative = path.lexically_relative(assets);
            // The first part of the relative path is the folder, "templates" for
            // templates/hero.json. A file directly under assets gets its own file name here.
            files.push_back({path, path.string(), relative.begin()->generic_string(),
                             engine::ContentLoader::ReadJson(path)});
        } catch (const engine::ContentError& error) {
            breaches.push_back(error.what());
        }
    }
    return files;
}

namespace {
// Builds both paths on the way down: child 1 "Hips" of root 0 "Hero" gets /templates/0/children/1
// and "Hero/Hips". A node without a string name counts as "?", so its children are still visited.
void Visit(const nlohmann::json& node, const std::string& jsonPath, const std::string& objectPath,
           const std::function<void(const ObjectNode&)>& visit) {
    if (!node.is_object()) return;
    const auto name = node.find("name");
    const std::string here = objectPath.empty() ? "" : objectPath + "/";
    const std::string path =
        here + (name != node.end() && name->is_string() ? name->get<std::string>() : "?");
    // The node refers to the file's JSON and the ObjectNode lasts only for this call, so a visitor
    // must copy what it keeps.
    visit({node, jsonPath, path});
    const auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return;
    for (std::size_t i = 0; i < children->size(); ++i) {
        Visit((*children)[i], jsonPath + "/children/" + std::to_string(i), path, visit);
    }
}
}  // namespace

void ForEachObjectNode(const ContentFile& file, const std::function<void(const ObjectNode&)>& visit) {
    if (!file.json.is_object()) return;
    for (const char* key : {"templates", "objects"}) {
        const auto list = file.json.find(key);
        if (list == file.json.end() || !list->is_array()) continue;
        for (std::size_t i = 0; i < list->size(); ++i) {
            Visit((*list)[i], std::string("/") + key + "/" + std::to_string(i), "", visit);
        }
    }
}

}  // namespace game
