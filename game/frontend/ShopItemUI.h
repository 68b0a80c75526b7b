#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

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
    engine::Vec4 disabledPriceColor{0.62f, 0.64f, 0.68f, 1.0f};  // the price the balance does not reach
    // The price text's own colour, taken when the row is populated, for a price reached again.
    engine::Vec4 priceColor{1.0f};

    static void DeclareFields(engine::FieldBuilder<ShopItemUI>& fields);
};

}  // namespace game
