#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game {

// The values the outbound links are built from, read from assets/settings/links.json:
//   {"microblogHost": "...", "shareTweetId": "...", "socialHost": "...",
//    "shareVideoLink": "https://...", "FBApId": "...", "storeWebPage": "https://..."}
// Every key is required. Hosts are bare host names (letters, digits, '-', '.'), the two ids
// decimal digits, and the video link a secure web address without spaces or control
// characters, so that no value can add a scheme, a path or a query of its own to a link.
// storeWebPage is the store's web address that an application id completes, opened on a
// desktop where no program handles store links.
struct LinkSettings {
    std::string microblogHost;
    std::string shareTweetId;
    std::string socialHost;
    std::string shareVideoLink;
    std::string FBApId;
    std::string storeWebPage;

    // Throws engine::ContentError naming the file, the JSON path and the problem.
    static LinkSettings Load(const std::filesystem::path& file);
    static LinkSettings Parse(const std::string& text, const std::string& fileName);
    static LinkSettings FromJson(const nlohmann::json& document, const std::string& fileName);
};

}  // namespace game
