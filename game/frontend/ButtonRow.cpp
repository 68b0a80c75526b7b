/*
 * Lays out the shown buttons of a row in two passes: one sums their widths, the other places them
 * from the left edge.
 */
#include "game/frontend/ButtonRow.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace game {

void ButtonRow::DeclareFields(engine::FieldBuilder<ButtonRow>& f) {
    f.Add("buttons", &ButtonRow::buttons).Add("spacing", &ButtonRow::spacing);
}

void ButtonRow::Arrange() {
    float width = 0.0f;
    int shown = 0;
    for (const engine::Ref<engine::UiRect>& button : buttons) {
        if (button.Get() == nullptr || !button->Owner().ActiveSelf()) continue;
        width += button->size.x;
        ++shown;
    }
    if (shown == 0) return;
    width += spacing * static_cast<float>(shown - 1);
    // Three buttons 100 wide, 30 apart, make 360: left starts at -180 and the centres fall at
    // -130, 0 and 130. Both loops must skip the same buttons, or the row sits off centre.
    float left = -0.5f * width;
    for (const engine::Ref<engine::UiRect>& button : buttons) {
        engine::UiRect* rect = button.Get();
        if (rect == nullptr || !rect->Owner().ActiveSelf()) continue;
        rect->anchorMin.x = 0.5f;
        rect->anchorMax.x = 0.5f;
        rect->pivot.x = 0.5f;
        rect->offset.x = left + 0.5f * rect->size.x;
        left += rect->size.x + spacing;
    }
}

}  // namespace game
