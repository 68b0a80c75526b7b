#pragma once

namespace game {

// The hero's template, made from assets/templates/hero.json (see docs/content.md).
inline constexpr const char* kHeroTemplate = "Hero";

}  // namespace game
