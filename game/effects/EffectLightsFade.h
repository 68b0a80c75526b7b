#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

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
// clip. With the player's reduced flashing (engine::Settings) the clip peaks at dimmedTo of the
// intensity instead; an effect taken out again follows a change of it. Times in seconds.
class EffectLightsFade : public engine::BehaviourOf<EffectLightsFade> {
public:
    float totalTime = 0.0f;                   // length of the fade clip
    float fadeInTime = 0.0f;                  // clamped into [0, totalTime]; dropped when both fades overlap
    float fadeOutTime = 0.0f;                 // clamped into [0, totalTime]
    float dimmedTo = 0.3f;                    // the intensity's share under reduced flashing
    engine::Ref<engine::Light> dynamicLight;  // found at creation

    static void DeclareFields(engine::FieldBuilder<EffectLightsFade>& fields);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

private:
    void BuildFadeClip();

    float intensity_ = 0.0f;  // the content's
    bool ownClip_ = false;
    bool builtDimmed_ = false;
};

// Dims what an effect draws (its lines' and its particles' colours, to dimmedTo) while the
// player asks for reduced flashing, as it is taken out; the lightning's bolts carry it.
// Content type "FlashDimmer".
class FlashDimmer : public engine::BehaviourOf<FlashDimmer> {
public:
    float dimmedTo = 0.4f;

    static void DeclareFields(engine::FieldBuilder<FlashDimmer>& fields);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Vec4 lineStart_{1.0f}, lineEnd_{1.0f}, particles_{1.0f};  // the content's
};

}  // namespace game
