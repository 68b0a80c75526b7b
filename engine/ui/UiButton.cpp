/*
 * Turns pointer presses into clicks and picks the look for the button's state. A press records its
 * pointer id; the matching release removes it and clicks if it ends inside. The same set of ids
 * tells Tint whether the button is held.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

bool UiButton::Click() {
    if (!TakesClicks()) return false;
    onClick.Invoke();
    return true;
}

UiImage* UiButton::Target() const {
    if (UiImage* image = targetImage.Get()) return image;
    return Owner().GetComponent<UiImage>();
}

Vec4 UiButton::Tint() const {
    // A disabled sprite shows the state by itself, so it is not dimmed as well.
    if (!interactable) return disabledSprite != nullptr ? Vec4(1.0f) : disabledTint;
    return IsHeld() ? pressedTint : Vec4(1.0f);
}

void UiButton::ApplyLook() {
    UiImage* image = Target();
    if (image == nullptr) return;
    const auto& wanted = interactable ? normalSprite : disabledSprite;
    if (wanted != nullptr) image->sprite = wanted;
}

void UiButton::OnPointerDown(int pointerId, Vec2) {
    if (TakesClicks()) pointers_->insert(pointerId);
}

void UiButton::OnPointerUp(int pointerId, Vec2, bool inside) {
    // Erased even when the release lies outside, or the button would stay held.
    const bool wasDown = pointers_->erase(pointerId) != 0;
    if (wasDown && inside) Click();
}

void UiButton::DeclareFields(FieldBuilder<UiButton>& fields) {
    fields.Add("interactable", &UiButton::interactable)
        .Add("targetImage", &UiButton::targetImage)
        .Add("normalSprite", &UiButton::normalSprite)
        .Add("disabledSprite", &UiButton::disabledSprite)
        .Add("pressedTint", &UiButton::pressedTint)
        .Add("disabledTint", &UiButton::disabledTint);
}

}  // namespace engine
