#pragma once

namespace engine {

// Registers the UI's component types with the content registry: Canvas, UiRect, UiImage,
// UiText, UiButton, UiList, UiNavigation, OnScreenStick, OnScreenButton. Idempotent.
void RegisterUiComponents();

}  // namespace engine
