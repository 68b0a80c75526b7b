#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// Fades an effect's light in and out: at creation it builds a one-curve clip "light_fade" of
// the light's intensity (0 up to the content's intensity over fadeInTime, down to 0 over the
// last fadeOutTime of totalTime) and plays it on a clip player it adds; once that player has
// stopped, the light is switched off. An object that already has a clip player keeps its own
// clip. Times in seconds.
class EffectLightsFade : public engine::BehaviourOf<EffectLightsFade> {
public:
    float totalTime = 0.0f;                   // length of the fade clip
    float fadeInTime = 0.0f;                  // clamped into [0, totalTime]; dropped when both fades overlap
    float fadeOutTime = 0.0f;                 // clamped into [0, totalTime]
    engine::Ref<engine::Light> dynamicLight;  // found at creation

    static void DeclareFields(engine::FieldBuilder<EffectLightsFade>& fields);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

private:
    void BuildFadeClip(float intensity);
};

}  // namespace game
