/*
 * Reads the list of games from JSON and checks it strictly. Load and Parse differ only in where
 * the JSON comes from; both end in FromJson, which builds the items one by one. The first fault
 * throws a ContentError with the file name and the path of the entry, such as "/gameItems/2/icon",
 * so a caller gets a complete database or none.
 */
#include "game/frontend/GameDatabase.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/JsonText.h"
#include "engine/ui/Sprite.h"

namespace game {
namespace {

// The returned reference points into `entry`, so it is good only while the JSON document lives;
// FromJson copies what it keeps.
const std::string& RequiredString(const nlohmann::json& entry, const char* key, const std::string& fileName,
                                  const std::string& path) {
    const auto found = entry.find(key);
    if (found == entry.end()) throw engine::ContentError(fileName, path + "/" + key, "missing");
    if (!found->is_string() || found->get_ref<const std::string&>().empty())
        throw engine::ContentError(fileName, path + "/" + key, "expected a non-empty string");
    return found->get_ref<const std::string&>();
}

}  // namespace

bool GameDatabase::IsApplicationId(std::string_view id) {
    int names = 0;
    std::size_t start = 0;
    // The <= gives the end of the text a turn of its own: "com." has a last, empty name at start 4
    // and is refused, as is an empty id. For "com.game" start ends at 9, past the size of 8, with
    // two names counted.
    while (start <= id.size()) {
        const std::size_t end = std::min(id.find('.', start), id.size());
        const std::string_view name = id.substr(start, end - start);
        if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) return false;
        for (const char c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        }
        ++names;
        start = end + 1;
    }
    // A single name such as "game" is not enough.
    return names >= 2;
}

GameDatabase GameDatabase::Parse(const std::string& text, const std::string& fileName) {
    const nlohmann::json document = engine::ParseJsonText(text, fileName);
    return FromJson(document, fileName);
}

GameDatabase GameDatabase::FromJson(const nlohmann::json& document, const std::string& fileName) {
    if (!document.is_object() || !document.contains("gameItems") || !document["gameItems"].is_array())
        throw engine::ContentError(fileName, "/gameItems", "expected a list of games");
    GameDatabase database;
    const nlohmann::json& items = document["gameItems"];
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string path = "/gameItems/" + std::to_string(i);
        const nlohmann::json& entry = items[i];
        if (!entry.is_object()) throw engine::ContentError(fileName, path, "expected an object");
        // Runs before the required keys are read, so a misspelt "gametitle" is reported as an
        // unknown key and not as a missing "gameTitle".
        for (const auto& [key, value] : entry.items()) {
            if (key != "gameTitle" && key != "icon" && key != "playStoreId")
                throw engine::ContentError(fileName, path + "/" + key, "unknown key");
        }
        GamesItem item;
        item.gameTitle = RequiredString(entry, "gameTitle", fileName, path);
        const std::string& icon = RequiredString(entry, "icon", fileName, path);
        // The sprite must already be in the library when the list is read, because a name that is
        // not found ends the load.
        item.icon = engine::SpriteLibrary::Find(icon);
        if (item.icon == nullptr)
            throw engine::ContentError(fileName, path + "/icon", "no sprite \"" + icon + "\"");
        item.playStoreId = RequiredString(entry, "playStoreId", fileName, path);
        if (!IsApplicationId(item.playStoreId))
            throw engine::ContentError(fileName, path + "/playStoreId",
                                       "expected an application id such as com.studio.game");
        database.gameItems.push_back(std::move(item));
    }
    return database;
}

GameDatabase GameDatabase::Load(const std::filesystem::path& file) {
    // The path goes along as text so that errors can name the file.
    return FromJson(engine::ContentLoader::ReadJson(file), file.string());
}

}  // namespace game
