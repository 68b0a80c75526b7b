#pragma once

#include <string>

namespace engine {
class SceneObject;
}

namespace game {

// Layout rules for UI content, which no test of a single screen would find for every screen:
// - inside a scroll view, which clips, a UI rectangle stays within the view's window across the
//   way it scrolls (a row wider than a list that scrolls down would be cut);
// - a list that does not scroll holds the rows its behaviour (a RowFiller) fills it with, as many
//   as its catalogue holds (a fifth offer of the shop once drew under the pause panel's buttons).
// Lists that a RowFiller fills are laid out with rows of its row template's size; the rules are
// checked at the canvas sizes of a 16:9, a 19.5:9 and a 4:3 screen, with every panel shown.
// Throws engine::ContentError naming the file, the JSON path of the object and its path.
void CheckUiLayout(engine::SceneObject& root, const std::string& fileName, const std::string& jsonPath);

// Makes CheckUiLayout a step of every template load (engine::ContentLoader::AddTemplateStep), so
// the game and the content checker both refuse such content.
void InstallUiLayoutCheck();

}  // namespace game
