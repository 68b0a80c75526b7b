#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/math/Vector.h"
#include "engine/ui/UiLooks.h"

namespace game {

// The looks of the game's own UI components that are no single element's: their defaults
// come from here when they are made (see engine::UiLooks), and content may still set them.
struct FrontendLooks {
    engine::Vec4 disabledPriceColor{0.62f, 0.64f, 0.68f, 1.0f};  // ShopItemUI: a price not reached
    engine::Vec4 lockedButtonColor{0.5f, 0.5f, 0.5f, 1.0f};      // MenuList: a locked row's button
    engine::Vec4 lockedTitleColor{1.0f};                         // MenuList: a locked row's title

    static const FrontendLooks& Current();
};

// Everything the UI's looks file holds.
struct UiLooksFile {
    engine::UiLooks engine;
    FrontendLooks frontend;
};

// Reads the UI's looks file, assets/ui/looks.json:
//   {"about": "a note for the reader",
//    "panels": {"UiButton": {"size": [96, 96], "corner": 28, "fill": COLOUR, "border": COLOUR,
//                            "borderWidth": 4}, ...},
//    "focus": {"color": COLOUR, "corner": 28, "gap": 7, "line": 7, "glow": 24, "glowAlpha": 0.55},
//    "button": {"pressedTint": COLOUR, "disabledTint": COLOUR},
//    "text": {"outlineColor": COLOUR},
//    "stick": {"ringColor": COLOUR, "knobColor": COLOUR, "edgeColor": COLOUR, "ringWidth": 0.16, "knobSize":
//    0.45}, "shop": {"disabledPriceColor": COLOUR}, "menu": {"lockedButtonColor": COLOUR, "lockedTitleColor":
//    COLOUR}}
// COLOUR: [r, g, b, a], each 0..1. Each panel is a sprite content names; sizes are its pixels
// (8 to 1024), its corner at most half its width and height. Any key may be left out, keeping
// the built-in value; an unknown key or a value out of range throws engine::ContentError naming
// the file and the JSON path.
UiLooksFile ReadUiLooks(const nlohmann::json& document, const std::string& fileName);
// Reads the file and makes its looks the current ones (engine::UiLooks::Use, which adds the
// panels to the sprite library, and FrontendLooks). Call it before the content is loaded.
void UseUiLooks(const std::filesystem::path& file);

}  // namespace game
