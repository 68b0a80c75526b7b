/*
 * Exposes one shop row's references and looks to the content under fixed names, and holds no
 * behaviour of its own.
 */
#include "game/frontend/ShopItemUI.h"

#include "engine/core/Fields.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFieldCodecs.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {

// priceColor is left out on purpose of loading: ShopUIList::Populate reads it from the price text
// of the row it has just made.
void ShopItemUI::DeclareFields(engine::FieldBuilder<ShopItemUI>& f) {
    f.Add("icon", &ShopItemUI::icon)
        .Add("nameText", &ShopItemUI::nameText)
        .Add("priceText", &ShopItemUI::priceText)
        .Add("quantityText", &ShopItemUI::quantityText)
        .Add("buttonBuy", &ShopItemUI::buttonBuy)
        .Add("buttonAds", &ShopItemUI::buttonAds)
        .Add("buyButtonSprite", &ShopItemUI::buyButtonSprite)
        .Add("disabledButtonSprite", &ShopItemUI::disabledButtonSprite)
        .Add("disabledPriceColor", &ShopItemUI::disabledPriceColor);
}

}  // namespace game
