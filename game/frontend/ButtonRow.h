#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class UiRect;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// Keeps a row of buttons centred on their parent: the shown ones stand side by side, `spacing`
// apart, each keeping its width and its own height and vertical place, so that a button a panel
// hides (the revival's coins when the balance falls short) leaves no empty slot. Arranges when
// enabled and after every update. Content type "ButtonRow".
class ButtonRow : public engine::BehaviourOf<ButtonRow> {
public:
    std::vector<engine::Ref<engine::UiRect>> buttons;  // in order from the left
    float spacing = 30.0f;                             // canvas units

    void Arrange();

    static void DeclareFields(engine::FieldBuilder<ButtonRow>& fields);

protected:
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
};

}  // namespace game
