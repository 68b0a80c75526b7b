/*
 * Holds the one set of looks the program shares, built in until Use replaces it.
 */
#include "engine/ui/UiLooks.h"

#include <utility>

#include "engine/ui/Sprite.h"

namespace engine {
namespace {

UiLooks& Looks() {
    static UiLooks looks;
    return looks;
}

}  // namespace

const UiLooks& UiLooks::Current() {
    return Looks();
}

void UiLooks::Use(UiLooks looks) {
    // Panels are registered first, because the move below gives up looks' contents.
    for (const PanelLook& panel : looks.panels) {
        SpriteLibrary::Add(Sprite::RoundedPanel(panel.name, panel.width, panel.height, panel.corner,
                                                panel.fill, panel.border, panel.borderWidth));
    }
    Looks() = std::move(looks);
}

}  // namespace engine
