#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiLooks.h"

namespace engine {

template <class T>
class FieldBuilder;
class UiButton;

// Marks a screen or a panel whose buttons the keyboard and a pad walk: put it on the root of
// the part of a canvas whose buttons belong together (a menu, a shop panel). While its object is
// active in the hierarchy, the keys act on the buttons under it that take clicks; of several
// shown, the one drawn on top (highest canvas sort order, then latest in drawing order) has the
// keys, so a panel over a screen takes them from it, and one with no button (a waiting overlay)
// holds them idle. Nothing of the kind is shown during play, so the keys stay the game's there.
// UiNavigator does the walking; this only says where, and where to start.
class UiNavigation : public ComponentOf<UiNavigation> {
public:
    // Where the focus starts; left out, or when it takes no click, the first button in reading
    // order (top row first, then left to right).
    Ref<UiButton> defaultButton;
    // Clicked by Escape or the pad's east button, for a screen with an obvious way back; may be
    // left out.
    Ref<UiButton> backButton;
    // The focus ring's colour; by default the looks' (UiLooks::focus).
    Vec4 focusColor = UiLooks::Current().focus.color;

    static void DeclareFields(FieldBuilder<UiNavigation>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
