#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

// One parsed content file: where it is, its name as the checker reports it (the path as
// given, so that a line leads straight to the file) and its JSON.
struct ContentFile {
    std::filesystem::path path;
    std::string name;
    std::string folder;  // the first folder under the asset root ("templates", "anim", ...)
    nlohmann::json json;
};

// One line of the checker's report: "file: at /json/path: problem".
std::string BreachLine(const std::string& file, const std::string& jsonPath, const std::string& problem);

// Every *.json file under assets, in the order of their paths relative to it; a file that does
// not parse adds its error line to breaches instead.
std::vector<ContentFile> ReadContentFiles(const std::filesystem::path& assets,
                                          std::vector<std::string>& breaches);

// An object node of a template or scene file and where it is: its JSON path and its path of
// object names from the file's root ("Hero/Hips/Torso").
struct ObjectNode {
    const nlohmann::json& json;
    std::string jsonPath;
    std::string objectPath;
};

// Calls visit for every object node of a {"templates": [...]} or {"objects": [...]} document,
// parents before children; nodes that are not objects are skipped (the loader refuses them).
void ForEachObjectNode(const ContentFile& file, const std::function<void(const ObjectNode&)>& visit);

}  // namespace game
