#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "game/frontend/LinkOperations.h"
#include "game/frontend/ListRows.h"
#include "game/frontend/ShopDataBase.h"

namespace engine {
class SoundClip;
class UiButton;
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

class ShopItemUI;

// A shop panel: one row per offer of its catalogue, the stock of charges and coins, and the
// screen's extra buttons. Rows are built once, when it is first enabled, and kept for the battle;
// each time the panel is enabled it rewrites the stock and re-evaluates every row against the
// live balance, so a balance that went down elsewhere (a coin revival, the other shop) never
// leaves a buy button that overdraws it. With showAds set and a connection, the first opening
// also asks for the end-of-battle interstitial and banner.
//
// Content field "shopDataBase": the catalogue file's path, relative to the content file.
class ShopUIList : public engine::BehaviourOf<ShopUIList>, public LinkOperations, public RowFiller {
public:
    using RefreshCallback = std::vector<std::function<void()>>;

    bool showAds = false;
    engine::TemplateRef prefabItem;  // the row template, carrying a ShopItemUI
    engine::Ref<engine::Transform> listRoot;
    RefreshCallback m_RefreshCallback;  // one entry per row, in row order
    std::shared_ptr<const ShopDataBase> shopDataBase;
    engine::Ref<engine::UiText> textInventoryLighting;
    engine::Ref<engine::UiText> textInventoryThunder;
    engine::Ref<engine::UiText> textInventoryCoins;
    std::shared_ptr<const engine::SoundClip> buyClip;  // after a purchase, volume 0.5
    engine::Ref<engine::UiButton> btnRateUs;           // optional; shown after a victory only

    void Populate();
    void Refresh();
    void RefreshButton(ShopItemUI& itemUI, const ShopItem& s);
    // Buys one offer if the live balance pays for it; otherwise only re-evaluates the rows.
    void Buy(const ShopItem& s);
    void AdsReward(const ShopItem& s);
    void RefreshInventory();
    void loadMenu();
    void loadGuide();

    Plan PlannedRows() const override {
        return {listRoot.Raw(), &prefabItem, shopDataBase ? shopDataBase->shopItems.size() : 0};
    }

    static void DeclareFields(engine::FieldBuilder<ShopUIList>& fields);
    static void DeclareOperations(engine::OperationList::Builder<ShopUIList>& ops);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Once, at the first enabling: the end-of-battle advertisements, the rows, the stock, the
    // rating button and the bindings.
    void FirstOpening();
    bool populated_ = false;
};

}  // namespace game
