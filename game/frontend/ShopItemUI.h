#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "game/frontend/UiLooksFile.h"

namespace engine {
class Sprite;
class UiButton;
class UiImage;
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The UI references of one shop row, on the row template; the shop binds them in code.
class ShopItemUI : public engine::BehaviourOf<ShopItemUI> {
public:
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiText> nameText;
    engine::Ref<engine::UiText> priceText;
    engine::Ref<engine::UiText> quantityText;
    engine::Ref<engine::UiButton> buttonBuy;
    engine::Ref<engine::UiButton> buttonAds;
    std::shared_ptr<const engine::Sprite> buyButtonSprite;       // the buy button that takes clicks
    std::shared_ptr<const engine::Sprite> disabledButtonSprite;  // and the one that does not
    // The price the balance does not reach; by default the looks'.
    engine::Vec4 disabledPriceColor = FrontendLooks::Current().disabledPriceColor;
    // The price text's own colour, taken when the row is populated, for a price reached again.
    engine::Vec4 priceColor{1.0f};

    static void DeclareFields(engine::FieldBuilder<ShopItemUI>& fields);
};

}  // namespace game
