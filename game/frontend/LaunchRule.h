#pragma once

#include <optional>
#include <string>

namespace game {

struct PlayerData;

// Where a launch goes, from the save's unlocked levels and its `win` flag.
struct LaunchChoice {
    std::string scene;         // "Guide", "Level" or "Menu"
    std::optional<int> level;  // the level to select first; none leaves the selection as it is
};

// No level key at all: the tutorial. Fewer keys than catalogue entries, or the last level not
// won: the battle at level (keys - 1), the highest unlocked when the keys have no gap. Every
// level open and the last won: the menu. levelCount is the number of catalogue entries; keys
// outside 0 to levelCount - 1 are not counted.
LaunchChoice ChooseLaunch(const PlayerData& data, int levelCount);

}  // namespace game
