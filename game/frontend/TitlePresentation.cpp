/*
 * Animates the opening title from one elapsed time. Update works out scale, alpha and flash afresh
 * from the values Start saved, so nothing builds up between frames, and switches the handOver
 * object on once when duration is reached.
 */
#include "game/frontend/TitlePresentation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {

void TitlePresentation::DeclareFields(engine::FieldBuilder<TitlePresentation>& f) {
    f.Add("title", &TitlePresentation::title)
        .Add("bolt", &TitlePresentation::bolt)
        .Add("handOver", &TitlePresentation::handOver)
        .Add("duration", &TitlePresentation::duration, engine::kSeconds)
        .Add("fadeSeconds", &TitlePresentation::fadeSeconds, engine::kSeconds)
        .Add("growFrom", &TitlePresentation::growFrom);
}

void TitlePresentation::Start() {
    startTime_ = static_cast<float>(GetWorld().GetTime().gameTime);
    if (const engine::UiImage* image = bolt.Get()) boltAlpha_ = image->color.a;
    outlineAlpha_ = title->outlineColor.a;
    // Applies the pose for time zero at once: starting size, fully transparent.
    Update();
}

void TitlePresentation::Update() {
    const float elapsed = static_cast<float>(GetWorld().GetTime().gameTime) - startTime_;
    // Ease out: quick at first, settling on the title's own size.
    const float t = std::clamp(elapsed / std::max(fadeSeconds, 1e-3f), 0.0f, 1.0f);
    // Halfway through the fade eased is already 0.75, so a growFrom of 0.7 gives a scale of 0.925.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    title->drawScale = growFrom + (1.0f - growFrom) * eased;
    title->color.a = eased;
    title->outlineColor.a = outlineAlpha_ * eased;
    if (engine::UiImage* image = bolt.Get()) {
        // Two flashes, then it stays lit.
        const float flash = elapsed < 1.2f ? 0.5f + 0.5f * std::cos(elapsed * 10.5f) : 1.0f;
        // The cosine has run two full turns at 1.2 s (12.6 against 4 pi), so the change to steady
        // light shows no jump.
        image->color.a = boltAlpha_ * eased * flash;
    }
    // The small slack accepts a frame that falls short of duration only by float rounding.
    if (!handedOver_ && elapsed + 1e-4f >= duration) {
        handedOver_ = true;
        handOver->Owner().SetActive(true);
    }
}

}  // namespace game
