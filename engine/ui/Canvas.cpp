/*
 * Fits a canvas to the safe area and keeps the scale, screen rectangle and unit size that its
 * coordinate conversions use. Enabling and disabling adds it to and removes it from the world's
 * UiSystem.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFor(Vec2 reference, Vec2 safeAreaSize) {
    if (reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    const float scale = std::min(safeAreaSize.x / reference.x, safeAreaSize.y / reference.y);
    // An empty safe area also falls back to 1, because Fit and ScreenToCanvas divide by the scale.
    return scale > 0.0f ? scale : 1.0f;
}

void Canvas::Fit(const UiBox& safeArea) {
    scale_ = ScaleFor(referenceSize, safeArea.size);
    screenRect_ = safeArea;
    size_ = safeArea.size / scale_;
}

void Canvas::DeclareFields(FieldBuilder<Canvas>& fields) {
    fields.Add("referenceSize", &Canvas::referenceSize).Add("sortOrder", &Canvas::sortOrder);
}

void Canvas::OnEnable() {
    GetWorld().GetService<UiSystem>().Register(*this);
}

void Canvas::OnDisable() {
    // Looked up as optional, so disabling is harmless when the service is absent.
    if (auto* ui = GetWorld().FindService<UiSystem>()) ui->Unregister(*this);
}

}  // namespace engine
