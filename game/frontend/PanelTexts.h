#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

// Small helpers the panels share: writing a text, a number as a player reads it, showing a
// button's object, and the save data's coin balance.
void WriteText(const engine::Ref<engine::UiText>& text, const std::string& value);
// The shortest general form of a float: 5, 4.5.
std::string ShortNumber(float value);
void ShowButton(const engine::Ref<engine::UiButton>& button, bool shown);
// The saved coin balance; 0 without a save.
int SavedCoins();

}  // namespace game
