/*
 * Keeps the component registered with the UI system's navigator from the time it is enabled until
 * it is disabled.
 */
#include "engine/ui/UiNavigation.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void UiNavigation::DeclareFields(FieldBuilder<UiNavigation>& fields) {
    fields.Add("defaultButton", &UiNavigation::defaultButton)
        .Add("backButton", &UiNavigation::backButton)
        .Add("focusColor", &UiNavigation::focusColor);
}

void UiNavigation::OnEnable() {
    GetWorld().GetService<UiSystem>().Navigator().Register(*this);
}

void UiNavigation::OnDisable() {
    // The UI system may be absent here, and then there is nothing to unregister from.
    if (auto* ui = GetWorld().FindService<UiSystem>()) ui->Navigator().Unregister(*this);
}

}  // namespace engine
