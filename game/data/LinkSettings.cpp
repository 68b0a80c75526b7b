/*
 * Turns a JSON object of string settings into a LinkSettings, or throws at the first fault. Load
 * and Parse differ only in where the JSON comes from; both hand it to FromJson. That function
 * works from one table, which ties a key to its member, its check and the wording of its error,
 * and it returns a result only once the whole table has passed.
 */
#include "game/data/LinkSettings.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/JsonText.h"

namespace game {
namespace {

// The empty test must come first, since front() on an empty view is undefined. Characters such as
// ':' and '/' fail, so "a.example" passes but "a.example:80" does not. Taking unsigned char keeps
// bytes above 0x7f from reaching isalnum as negative values, which is undefined.
bool IsHost(std::string_view value) {
    return !value.empty() && value.front() != '-' && value.front() != '.' &&
           std::all_of(value.begin(), value.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

// all_of is true for an empty range, so the explicit test is what refuses "".
bool IsDigits(std::string_view value) {
    return !value.empty() &&
           std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool IsSecureAddress(std::string_view value) {
    constexpr std::string_view kScheme = "https://";
    return value.starts_with(kScheme) && value.size() > kScheme.size() &&
           std::all_of(value.begin(), value.end(), [](unsigned char c) { return c > 0x20 && c != 0x7f; });
}

struct LinkField {
    const char* name;
    std::string LinkSettings::*member;
    std::function<bool(std::string_view)> valid;
    const char* expected;
};

}  // namespace

LinkSettings LinkSettings::Parse(const std::string& text, const std::string& fileName) {
    const nlohmann::json document = engine::ParseJsonText(text, fileName);
    return FromJson(document, fileName);
}

LinkSettings LinkSettings::FromJson(const nlohmann::json& document, const std::string& fileName) {
    if (!document.is_object()) throw engine::ContentError(fileName, "", "expected an object");
    // A row here makes its key both accepted and required.
    const LinkField keys[] = {
        {"microblogHost", &LinkSettings::microblogHost, IsHost, "a host name"},
        {"shareTweetId", &LinkSettings::shareTweetId, IsDigits, "decimal digits"},
        {"socialHost", &LinkSettings::socialHost, IsHost, "a host name"},
        {"shareVideoLink", &LinkSettings::shareVideoLink, IsSecureAddress,
         "an https:// address without spaces"},
        {"FBApId", &LinkSettings::FBApId, IsDigits, "decimal digits"},
        {"storeWebPage", &LinkSettings::storeWebPage, IsSecureAddress, "an https:// address without spaces"},
    };
    // Runs before the lookup of required keys, so a misspelt "socialhost" is reported as an
    // unknown key under its own name, not as a missing "socialHost".
    for (const auto& item : document.items()) {
        const std::string& name = item.key();
        if (std::none_of(std::begin(keys), std::end(keys),
                         [&](const LinkField& key) { return name == key.name; }))
            throw engine::ContentError(fileName, "/" + name, "unknown key");
    }
    LinkSettings settings;
    for (const LinkField& key : keys) {
        const auto found = document.find(key.name);
        const std::string path = std::string("/") + key.name;
        if (found == document.end()) throw engine::ContentError(fileName, path, "missing");
        // is_string() guards get_ref, which throws the JSON library's own error on other types. An
        // id must therefore be quoted: "123" passes, 123 does not.
        if (!found->is_string() || !key.valid(found->get_ref<const std::string&>()))
            throw engine::ContentError(fileName, path, std::string("expected ") + key.expected);
        settings.*key.member = found->get<std::string>();
    }
    return settings;
}

LinkSettings LinkSettings::Load(const std::filesystem::path& file) {
    return FromJson(engine::ContentLoader::ReadJson(file), file.string());
}

}  // namespace game
