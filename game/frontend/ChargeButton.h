#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class UiImage;
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// A skill's on-screen button as a charge counter: its count shows the saved charges and the
// button dims while none is left. Follows the save data every frame, so a charge spent or
// bought anywhere shows at once.
class ChargeButton : public engine::BehaviourOf<ChargeButton> {
public:
    std::string charge = "lightning";    // "lightning" or "thunder"
    engine::Ref<engine::UiText> count;   // set by the content
    engine::Ref<engine::UiImage> image;  // set by the content
    float dimmedAlpha = 0.35f;           // the image's alpha at 0 charges, 0..1

    static void DeclareFields(engine::FieldBuilder<ChargeButton>& fields);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec4 litColour_{1.0f};
};

}  // namespace game
