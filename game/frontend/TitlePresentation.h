#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class UiImage;
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The first scene's short presentation: the title fades in as it grows to its size, the bolt
// beside it flashes, and after `duration` the hand-over object (carrying NextScene) is switched
// on, which releases the scene loaded behind it. Content type "TitlePresentation".
class TitlePresentation : public engine::BehaviourOf<TitlePresentation> {
public:
    engine::Ref<engine::UiText> title;        // required
    engine::Ref<engine::UiImage> bolt;        // optional
    engine::Ref<engine::Transform> handOver;  // inactive at the start; required
    float duration = 2.0f;                    // s before the hand-over, between 1 and 3
    float fadeSeconds = 0.8f;                 // s for the title to reach full size and colour
    float growFrom = 0.7f;                    // the title's starting size, a fraction of its own

    static void DeclareFields(engine::FieldBuilder<TitlePresentation>& fields);

protected:
    void Start() override;
    void Update() override;

private:
    float startTime_ = 0.0f;
    float boltAlpha_ = 1.0f;
    float outlineAlpha_ = 1.0f;  // the title's own, as the looks or its content set it
    bool handedOver_ = false;
};

}  // namespace game
