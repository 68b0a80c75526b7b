#pragma once

namespace game {

// The first scene, assets/scenes/Start.json: the save, the state that lives for the whole run
// (the level catalogue and the chosen level), the title's presentation and the start-up loader
// (FirstLoad) that goes on to the tutorial, the battle or the menu.
inline constexpr const char* kStartScene = "Start";

// The scenes around the battle that the code loads by name, each assets/scenes/<name>.json; the
// closing cut scene after the last level is one of them. Every scene file is registered, whether
// code names it or not; these must be there.
inline constexpr const char* kFlowScenes[] = {"Loading", "Menu", "Guide", "CutScene"};

}  // namespace game
