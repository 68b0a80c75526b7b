/*
 * Gathers the clip names and font sizes a scene may need, then fills the caches from them.
 * AddDocument reads the JSON of the scene's own objects, while AddTemplates reads the texts of
 * templates already built. Both collect into sets, so repeats merge. LoadClips and OpenFonts only
 * walk those sets, so they must come after the gathering.
 */
#include "game/content/SceneAssets.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/audio/ClipCache.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateStore.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiText.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Every object of the file, instances and their children included.
void ForEachObject(const Json& objects, const std::function<void(const Json&)>& visit) {
    if (!objects.is_array()) return;
    for (const Json& object : objects) {
        if (!object.is_object()) continue;
        visit(object);
        if (auto children = object.find("children"); children != object.end())
            ForEachObject(*children, visit);
    }
}

// Visits values at any depth but not the keys of objects; numbers, booleans and nulls are passed
// over.
void ForEachString(const Json& value, const std::function<void(const std::string&)>& visit) {
    if (value.is_string()) {
        visit(value.get_ref<const std::string&>());
    } else if (value.is_array() || value.is_object()) {
        for (const Json& item : value) ForEachString(item, visit);
    }
}

const Json& Objects(const Json& document) {
    // Static because the function returns a reference: a local empty array would be gone by the
    // time the caller walks it.
    static const Json kNone = Json::array();
    if (!document.is_object()) return kNone;
    auto objects = document.find("objects");
    return objects == document.end() ? kNone : *objects;
}

void ForEachText(const engine::SceneObject& object, const std::function<void(const engine::UiText&)>& visit) {
    for (const engine::UiText* text : object.GetComponents<engine::UiText>()) visit(*text);
    for (const engine::Transform* child : object.GetTransform().Children())
        ForEachText(child->Owner(), visit);
}

}  // namespace

// A size of 20 at scale 1.5 enters the pixel sizes for 20 and 30; at scale 1 the two are the same
// entry.
void SceneAssets::AddText(const std::string& font, float fontSize, float uiScale) {
    // The layout measures at the canvas size, the glyphs are drawn at the screen's.
    for (const float size : {fontSize, fontSize * uiScale})
        fontSizes.emplace(font, engine::UiText::PixelSize(size));
}

void SceneAssets::AddDocument(const Json& document, float uiScale) {
    // Supplies the font and size of a UiText whose JSON leaves them out.
    const engine::UiText defaults;
    ForEachObject(Objects(document), [&](const Json& object) {
        auto components = object.find("components");
        // Ends the visit of this object only; ForEachObject still goes on to its children.
        if (components == object.end() || !components->is_array()) return;
        for (const Json& component : *components) {
            if (!component.is_object()) continue;
            for (const auto& [key, value] : component.items()) {
                if (key == "type") continue;
                ForEachString(value, [&](const std::string& text) {
                    if (engine::SoundClip::IsFileName(text)) clipNames.insert(text);
                });
            }
            if (component.value("type", "") != "UiText") continue;
            // Fetched as Json rather than as a string or float, so a value of the wrong type is
            // skipped by the check below instead of throwing here.
            const Json font = component.value("font", Json(defaults.font));
            const Json size = component.value("fontSize", Json(defaults.fontSize));
            if (font.is_string() && size.is_number())
                AddText(font.get<std::string>(), size.get<float>(), uiScale);
        }
    });
}

void SceneAssets::AddTemplates(const Json& document, const engine::TemplateStore& templates, float uiScale) {
    // Instances ({"template": name}) and the templates components make at run time (a list's
    // row, a level's pieces) by a field naming them.
    std::set<std::string> names;
    // Gathers every string within the components, since no list says which fields name a template;
    // Find then drops those that match none.
    ForEachObject(Objects(document), [&](const Json& object) {
        if (auto name = object.find("template"); name != object.end() && name->is_string())
            names.insert(name->get<std::string>());
        if (auto components = object.find("components"); components != object.end())
            ForEachString(*components, [&](const std::string& text) { names.insert(text); });
    });
    for (const std::string& name : names) {
        if (const engine::SceneObject* source = templates.Find(name)) {
            ForEachText(*source,
                        [&](const engine::UiText& text) { AddText(text.font, text.fontSize, uiScale); });
        }
    }
}

void SceneAssets::LoadClips(engine::ClipCache& clips) const {
    // Read now, off the main thread, rather than at the first play in the scene.
    for (const std::string& name : clipNames) {
        // Samples is called for its effect on the clip, and its result is not needed; a name the
        // cache does not know is passed over.
        if (const auto clip = clips.Find(name)) clip->Samples();
    }
}

void SceneAssets::OpenFonts() const {
    // A font used at several sizes comes up once per size, and each pass prepares one of them.
    for (const auto& [font, size] : fontSizes) engine::Font::Get(font).Prepare(size);
}

}  // namespace game
