/*
 * Turns a shop catalogue file into a list of offers, checking every value on the way. Load reads
 * the JSON and passes each row to a Reader, which knows the file name and receives the path of the
 * value it is checking. The first problem throws, so a caller gets either the whole catalogue or
 * none of it.
 */
#include "game/frontend/ShopDataBase.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/ui/Sprite.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Paths are built up as the reader goes deeper, so a bad quantity in the third offer is reported
// at "/shopItems/2/quantity".
struct Reader {
    std::string file;

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw engine::ContentError(file, path, problem);
    }
    // The check has to come first, because operator[] on a const JSON object must not be given a
    // missing key. The result refers into the document, so it lasts only as long as the document
    // does.
    const Json& Key(const Json& entry, const char* key, const std::string& path) const {
        if (!entry.contains(key)) Fail(path, std::string("missing \"") + key + "\"");
        return entry[key];
    }
    // Reading 64 bits first lets 2147483648 be refused instead of wrapping to a negative number. A
    // value written as 3.0 is refused too, since JSON numbers with a fraction part are not
    // integers here.
    std::int32_t Count(const Json& json, const std::string& path) const {
        if (!json.is_number_integer()) Fail(path, "expected a whole number");
        const auto value = json.get<std::int64_t>();
        if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
            Fail(path, "expected a whole number from 0 to 2147483647");
        return static_cast<std::int32_t>(value);
    }
    ShopItem Item(const Json& entry, const std::string& path) const {
        if (!entry.is_object()) Fail(path, "expected an offer object");
        // Unknown keys are looked for before missing ones, so a misspelt "itemprice" is reported
        // under the name that was actually written.
        static const std::set<std::string> kKeys{"itemName", "quantity", "itemPrice", "icon", "shopItemType"};
        for (const auto& [key, value] : entry.items()) {
            if (!kKeys.contains(key)) Fail(path + "/" + key, "unknown key \"" + key + "\"");
        }
        ShopItem item;
        const Json& name = Key(entry, "itemName", path);
        if (!name.is_string()) Fail(path + "/itemName", "expected a string");
        item.itemName = name.get<std::string>();
        item.quantity = Count(Key(entry, "quantity", path), path + "/quantity");
        item.itemPrice = Count(Key(entry, "itemPrice", path), path + "/itemPrice");
        // A missing or null icon leaves the pointer null, but a name the sprite library doesn't
        // find is an error.
        if (entry.contains("icon") && !entry["icon"].is_null()) {
            if (!entry["icon"].is_string()) Fail(path + "/icon", "expected the name of a sprite");
            const std::string icon = entry["icon"].get<std::string>();
            item.icon = engine::SpriteLibrary::Find(icon);
            if (!item.icon) Fail(path + "/icon", "unknown sprite \"" + icon + "\"");
        }
        const Json& type = Key(entry, "shopItemType", path);
        // A value that isn't a string equals neither name and ends in the same failure.
        if (type == "Lightning") {
            item.shopItemType = ShopItem::ShopItemType::Lightning;
        } else if (type == "Thunder") {
            item.shopItemType = ShopItem::ShopItemType::Thunder;
        } else {
            Fail(path + "/shopItemType", "expected \"Lightning\" or \"Thunder\"");
        }
        return item;
    }
};

}  // namespace

ShopDataBase ShopDataBase::Load(const std::filesystem::path& file) {
    const Json document = engine::ContentLoader::ReadJson(file);
    const Reader read{file.string()};
    if (!document.is_object()) read.Fail("", "expected an object");
    for (const auto& [key, value] : document.items()) {
        if (key != "shopItems") read.Fail("/" + key, "unknown key \"" + key + "\"");
    }
    const Json& items = read.Key(document, "shopItems", "");
    if (!items.is_array()) read.Fail("/shopItems", "expected a list of offers");
    // Row order is kept, and an empty list gives an empty catalogue without an error.
    ShopDataBase catalogue;
    for (std::size_t i = 0; i < items.size(); ++i)
        catalogue.shopItems.push_back(read.Item(items[i], "/shopItems/" + std::to_string(i)));
    return catalogue;
}

}  // namespace game
