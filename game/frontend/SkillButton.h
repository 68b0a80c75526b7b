#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class UiImage;
class UiRect;
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

class PlayerController;

// A skill's on-screen button that shows whether the battle's hero can act on it now. It dims
// while the hero would refuse the press (in a swing of the combo or a slam, while a skill or a
// throw plays, a throw while the hammer is away, a lightning skill with no charge left, a hero
// who is down), and shakes for a moment when it is pressed then, by touch, key or pad; the rules
// themselves stay the hero's. The lightning skills' buttons also show the saved charges. Follows
// the hero and the save data every frame. Content type "SkillButton".
class SkillButton : public engine::BehaviourOf<SkillButton> {
public:
    // The hero's input action the button plays: "Throw", "HitGround", "LightningAttack" or
    // "LightningAirAttack".
    std::string action = "Throw";
    std::string charge;                  // "", "lightning" or "thunder": the charge it spends
    engine::Ref<engine::UiText> count;   // optional: the saved charges
    engine::Ref<engine::UiImage> image;  // set by the content
    float dimmedAlpha = 0.35f;           // the image's alpha while the press would be refused, 0..1
    float shakeSeconds = 0.3f;           // length of the shake after a refused press
    float shakeDistance = 14.0f;         // its sideways reach, canvas units

    // Whether the hero would act on a press of this button now.
    bool CanAct() const;
    bool Shaking() const { return shakeLeft_ > 0.0f; }

    static void DeclareFields(engine::FieldBuilder<SkillButton>& fields);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    int Charges() const;
    void Listen();  // to the hero's action, once per hero

    engine::Vec4 litColour_{1.0f};
    engine::Vec2 restOffset_{0.0f};
    bool couldAct_ = true;  // as the last frame ended, before this frame's presses
    float shakeLeft_ = 0.0f;
    engine::Ref<PlayerController> listening_;
};

}  // namespace game
