#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <utility>

namespace engine {
class ClipCache;
class TemplateStore;
}  // namespace engine

namespace game {

// What a scene will ask the lazily filled asset caches for, so that a background preparation can
// fill them before the switch: the clips it may play and the font sizes its texts are drawn at.
struct SceneAssets {
    // Every string a component of the file holds that could name a clip file; the clip cache
    // passes over those that name no file.
    std::set<std::string> clipNames;
    // (font file, "" for the interface font; em size in pixels) of every text.
    std::set<std::pair<std::string, int>> fontSizes;

    // From a scene file's objects ({"objects": [...]}); texts at canvas scale `uiScale` as well
    // as at 1, the size the layout measures with. Template instances are left to AddTemplates.
    void AddDocument(const nlohmann::json& document, float uiScale);
    // The texts of the templates the file instantiates ({"template": name}) or its components
    // name (a list's row); main thread.
    void AddTemplates(const nlohmann::json& document, const engine::TemplateStore& templates, float uiScale);

    // Fills the caches; safe off the main thread. A font that cannot be opened throws.
    void LoadClips(engine::ClipCache& clips) const;
    void OpenFonts() const;

private:
    void AddText(const std::string& font, float fontSize, float uiScale);
};

}  // namespace game
