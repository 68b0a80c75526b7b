/*
 * Turns the looks JSON into engine::UiLooks and FrontendLooks through tables that pair each key
 * with a reader bound to the field it fills. ReadObject runs a table over a JSON object, and a
 * reader for a nested object calls it again with a table of its own. The JSON path grows along the
 * way, so a failure names the exact place. ReadUiLooks works on a fresh UiLooksFile, and
 * UseUiLooks makes it current only once the whole file has been read, so a bad file leaves the
 * current looks as they were.
 */
#include "game/frontend/UiLooksFile.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/core/ContentLoader.h"
#include "engine/core/Fields.h"

namespace game {
namespace {

using LooksReader = std::function<void(const engine::Json&, engine::LoadContext&, const std::string&)>;

// One row of a table for ReadObject. The reader holds a reference to its target, so a table must
// not outlive the looks it fills.
struct LooksKey {
    const char* name;
    LooksReader read;
};

// Reads an object whose keys are all optional and each known.
void ReadObject(const engine::Json& json, engine::LoadContext& context, const std::string& path,
                std::initializer_list<LooksKey> keys) {
    // The loop goes over the keys present in the JSON, not over the table, which is why a key left
    // out leaves its field untouched.
    if (!json.is_object()) context.Fail(path, "expected an object");
    for (const auto& item : json.items()) {
        const auto key = std::find_if(keys.begin(), keys.end(),
                                      [&](const LooksKey& known) { return item.key() == known.name; });
        // Fail throws, so the end iterator is never dereferenced on the next line.
        if (key == keys.end()) context.Fail(path + "/" + item.key(), "unknown key \"" + item.key() + "\"");
        key->read(item.value(), context, path + "/" + item.key());
    }
}

// Captures the target by reference and writes it when the reader runs. The four channels are
// checked one by one, so a bad alpha in the focus colour is reported at "/focus/color/3".
LooksReader Colour(engine::Vec4& colour) {
    return [&colour](const engine::Json& json, engine::LoadContext& context, const std::string& path) {
        engine::FieldCodec<engine::Vec4>::Load(colour, json, context, path);
        for (int i = 0; i < 4; ++i) {
            engine::detail::CheckBounds(colour[i], engine::kFraction, context,
                                        path + "/" + std::to_string(i));
        }
    };
}

// The target is captured by reference but the bounds by value, since the parameter is gone by the
// time the reader runs. The number is stored before it is checked; a failed check throws, and the
// half-filled looks are dropped.
LooksReader Number(float& number, engine::Bounds bounds) {
    return
        [&number, bounds](const engine::Json& json, engine::LoadContext& context, const std::string& path) {
            engine::detail::LoadNumber(number, json, context, path);
            engine::detail::CheckBounds(number, bounds, context, path);
        };
}

// Sizes of the looks, in pixels or canvas units: far beyond any the UI draws.
constexpr engine::Bounds kLength{0.0, 512.0};

void ReadPanel(engine::PanelLook& panel, const engine::Json& json, engine::LoadContext& context,
               const std::string& path) {
    ReadObject(json, context, path,
               {{"size",
                 [&panel](const engine::Json& size, engine::LoadContext& c, const std::string& p) {
                     if (!size.is_array() || size.size() != 2) c.Fail(p, "expected [width, height]");
                     for (std::size_t i = 0; i < 2; ++i) {
                         int& side = i == 0 ? panel.width : panel.height;
                         engine::detail::LoadNumber(side, size[i], c, p + "/" + std::to_string(i));
                         engine::detail::CheckBounds(side, {8.0, 1024.0}, c, p + "/" + std::to_string(i));
                     }
                 }},
                {"corner", Number(panel.corner, kLength)},
                {"fill", Colour(panel.fill)},
                {"border", Colour(panel.border)},
                {"borderWidth", Number(panel.borderWidth, kLength)}});
    // Checked after the whole object is read, because size and corner may each be given or left at
    // the default. For a 96 by 96 panel, corner 28 passes (56 against 96) and corner 50 fails (100
    // against 96).
    if (2.0f * panel.corner > static_cast<float>(std::min(panel.width, panel.height))) {
        context.Fail(path + "/corner", "expected at most half the panel's width and height");
    }
}

// Built on first use with the built-in values, so Current has an answer even before UseUiLooks has
// run.
FrontendLooks& StoredFrontendLooks() {
    static FrontendLooks looks;
    return looks;
}

}  // namespace

// The reference is to the one stored object, so a caller that keeps it sees the new values after
// UseUiLooks.
const FrontendLooks& FrontendLooks::Current() {
    return StoredFrontendLooks();
}

UiLooksFile ReadUiLooks(const nlohmann::json& document, const std::string& fileName) {
    engine::LoadContext context(fileName);
    UiLooksFile looks;
    engine::UiLooks& ui = looks.engine;
    engine::FocusLook& focus = ui.focus;
    FrontendLooks& frontend = looks.frontend;
    float focusCorner = -1.0f;  // left out: the buttons' own
    const auto panels = [&ui](const engine::Json& json, engine::LoadContext& c, const std::string& path) {
        if (!json.is_object()) c.Fail(path, "expected an object of panels by sprite name");
        for (const auto& item : json.items()) {
            // A new panel for each entry, so keys left out take the defaults and not the values of
            // the panel before.
            engine::PanelLook panel;
            panel.name = item.key();
            ReadPanel(panel, item.value(), c, path + "/" + item.key());
            ui.panels.push_back(std::move(panel));
        }
    };
    ReadObject(
        document, context, "",
        {{"about",
          [](const engine::Json& json, engine::LoadContext& c, const std::string& path) {
              // Only the type is checked; the note itself is not kept.
              if (!json.is_string()) c.Fail(path, "expected a string");
          }},
         {"panels", panels},
         {"focus",
          [&focus, &focusCorner](const engine::Json& json, engine::LoadContext& c, const std::string& path) {
              // The corner goes into a local instead of focus.corner, because its fallback needs
              // the panels, and nlohmann::json goes through keys in sorted order by default,
              // "focus" before "panels".
              ReadObject(json, c, path,
                         {{"color", Colour(focus.color)},
                          {"corner", Number(focusCorner, kLength)},
                          {"gap", Number(focus.gap, kLength)},
                          {"line", Number(focus.line, kLength)},
                          {"glow", Number(focus.glow, kLength)},
                          {"glowAlpha", Number(focus.glowAlpha, engine::kFraction)}});
          }},
         {"button",
          [&ui](const engine::Json& json, engine::LoadContext& c, const std::string& path) {
              ReadObject(
                  json, c, path,
                  {{"pressedTint", Colour(ui.pressedTint)}, {"disabledTint", Colour(ui.disabledTint)}});
          }},
         {"text",
          [&ui](const engine::Json& json, engine::LoadContext& c, const std::string& path) {
              ReadObject(json, c, path, {{"outlineColor", Colour(ui.textOutline)}});
          }},
         {"stick",
          [&ui](const engine::Json& json, engine::LoadContext& c, const std::string& path) {
              ReadObject(json, c, path,
                         {{"ringColor", Colour(ui.stickRing)},
                          {"knobColor", Colour(ui.stickKnob)},
                          {"edgeColor", Colour(ui.stickEdge)},
                          {"ringWidth", Number(ui.stickRingWidth, engine::kFraction)},
                          {"knobSize", Number(ui.stickKnobSize, engine::kFraction)}});
          }},
         {"shop",
          [&frontend](const engine::Json& json, engine::LoadContext& c, const std::string& path) {
              ReadObject(json, c, path, {{"disabledPriceColor", Colour(frontend.disabledPriceColor)}});
          }},
         {"menu", [&frontend](const engine::Json& json, engine::LoadContext& c, const std::string& path) {
              ReadObject(json, c, path,
                         {{"lockedButtonColor", Colour(frontend.lockedButtonColor)},
                          {"lockedTitleColor", Colour(frontend.lockedTitleColor)}});
          }}});
    // The ring rounds its corners as the buttons do, so a new button corner needs no second edit.
    const auto button = std::find_if(ui.panels.begin(), ui.panels.end(),
                                     [](const engine::PanelLook& panel) { return panel.name == "UiButton"; });
    // Below zero means the key was left out, as kLength lets no negative through; a corner of 0
    // counts as given. Left out, a "UiButton" panel with corner 28 makes the ring's 28, and
    // without such a panel the built-in value stays.
    if (focusCorner >= 0.0f) {
        focus.corner = focusCorner;
    } else if (button != ui.panels.end()) {
        focus.corner = button->corner;
    }
    return looks;
}

void UseUiLooks(const std::filesystem::path& file) {
    // Reading and checking finish before either store is changed, so an exception here cannot
    // leave new engine looks beside old frontend ones.
    UiLooksFile looks = ReadUiLooks(engine::ContentLoader::ReadJson(file), file.string());
    engine::UiLooks::Use(std::move(looks.engine));
    StoredFrontendLooks() = looks.frontend;
}

}  // namespace game
