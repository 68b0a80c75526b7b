#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class UiRect;
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// Lays the on-screen controls out by the player's preferences (engine::Settings): on the root
// of the touch controls (assets/templates/controls.json), it mirrors every control across the
// screen for a left hand (anchors, pivot and offset; the stick's rest point), scales the
// buttons and their labels about their corner by buttonScale, and makes the stick floating or
// fixed. What content placed is the right-handed layout at 100 %. Content type "TouchLayout".
class TouchLayout : public engine::BehaviourOf<TouchLayout> {
public:
    // Lays out every touch layout in play, shown or not; the settings screen calls it after a
    // change, so the controls move at once even with time stopped.
    static void ApplyAll();
    void Apply();

    static void DeclareFields(engine::FieldBuilder<TouchLayout>&) {}

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct Placed {
        engine::Ref<engine::UiRect> rect;
        engine::Vec2 anchorMin, anchorMax, pivot, size, offset;
        bool button = false;                                                // scaled with buttonScale
        std::vector<std::pair<engine::Ref<engine::UiText>, float>> labels;  // and their font sizes
    };
    void Capture();

    std::optional<std::vector<Placed>> placed_;  // as content made them, captured once
    std::optional<engine::Vec2> stickRest_;
};

}  // namespace game
