/*
 * Fills the shop panel with a row per catalogue offer and sells charges for coins. The first
 * enabling builds the rows and may request advertisements; each enabling then rereads the
 * inventory and reruns the rows' refresh callbacks. Buy takes the coins through PlayerDatabase,
 * adds the charges, saves, and then updates the HUD, the rows and the inventory texts. The
 * player's saved data is the one source for balances, so the panel keeps no count of its own.
 */
#include "game/frontend/ShopUIList.h"

#include <filesystem>
#include <string>

#include "engine/audio/AudioCodecs.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/GameControl.h"
#include "game/data/PlayerDatabase.h"
#include "game/data/SaturatingAdd.h"
#include "game/frontend/AdsRequests.h"
#include "game/frontend/HUD.h"
#include "game/frontend/PanelTexts.h"
#include "game/frontend/ShopItemUI.h"
#include "game/frontend/UIControl.h"

namespace game {

void ShopUIList::DeclareFields(engine::FieldBuilder<ShopUIList>& f) {
    using S = ShopUIList;
    f.Add("showAds", &S::showAds)
        .Add("prefabItem", &S::prefabItem)
        .Add("listRoot", &S::listRoot)
        .Custom(
            "shopDataBase",
            [](S& self, const engine::Json& json, engine::LoadContext& context, const std::string& path) {
                // A null catalogue is accepted and clears the reference; Populate then makes no
                // rows.
                if (json.is_null()) {
                    self.shopDataBase.reset();
                    return;
                }
                if (!json.is_string()) context.Fail(path, "expected the path of a shop catalogue file");
                const std::filesystem::path file = context.Beside(json.get<std::string>());
                self.shopDataBase = std::make_shared<const ShopDataBase>(ShopDataBase::Load(file));
            },
            [](const S& self) {
                // Gives the number of offers, 0 without a catalogue, rather than the path it was
                // loaded from.
                return engine::Json{{"offers", self.shopDataBase ? self.shopDataBase->shopItems.size() : 0}};
            })
        .Add("textInventoryLighting", &S::textInventoryLighting)
        .Add("textInventoryThunder", &S::textInventoryThunder)
        .Add("textInventoryCoins", &S::textInventoryCoins)
        .Add("buyClip", &S::buyClip)
        .Add("btnRateUs", &S::btnRateUs);
}

// The screen's buttons call these through ButtonAction.
void ShopUIList::DeclareOperations(engine::OperationList::Builder<ShopUIList>& ops) {
    ops.Add("loadMenu", &ShopUIList::loadMenu).Add("loadGuide", &ShopUIList::loadGuide);
    AddLinkOperations(ops);
}

// The first enabling does the start's work at once: the pause shop opens with time stopped,
// when no start would run.
void ShopUIList::OnEnable() {
    if (!populated_) {
        // Set before the work starts, so the rows and their click handlers are built once for this
        // object.
        populated_ = true;
        FirstOpening();
    }
    RefreshInventory();
    Refresh();
    if (UIControl* hub = UIControl::Current()) hub->RefreshControls();
}

// Runs once per object, so later openings send no advertisement requests from here and leave the
// rate button as it was set. Without a GameControl the battle counts as not won, which hides that
// button.
void ShopUIList::FirstOpening() {
    const GameControl* control = GameControl::Instance();
    const bool gameWin = control != nullptr && control->gameWin;
    AdsRequests* ads = CurrentAds();
    // Without a manager nobody would hide the indicator again.
    if (showAds && ads != nullptr && engine::NetworkReachability::IsReachable()) {
        if (UIControl* hub = UIControl::Current()) hub->ShowIndicator(true);
        ads->RequestInterstitial(gameWin);
        ads->RequestBanner();
    }
    Populate();
    RefreshInventory();
    ShowButton(btnRateUs, gameWin);
}

void ShopUIList::OnDisable() {
    if (UIControl* hub = UIControl::Current()) hub->RefreshControls();
}

void ShopUIList::Populate() {
    // Cleared before the early returns, so no callback for an old row outlives a rebuild, even
    // when no new rows follow.
    m_RefreshCallback.clear();
    engine::World& world = GetWorld();
    engine::Transform* root = listRoot.Get();
    if (root == nullptr) return;
    const std::vector<engine::Transform*> children = root->Children();  // Destroy may detach them
    for (engine::Transform* child : children) world.Destroy(child->Owner());
    const engine::SceneObject* row = prefabItem.Get();
    if (row == nullptr || !shopDataBase) return;
    for (const ShopItem& offer : shopDataBase->shopItems) {
        engine::SceneObject& made = world.Instantiate(*row, &root->Owner());
        ShopItemUI* itemUI = made.GetComponent<ShopItemUI>();
        // A template without this component still leaves its copy in the list, but with nothing
        // filled in or bound.
        if (itemUI == nullptr) continue;
        WriteText(itemUI->nameText, offer.itemName);
        WriteText(itemUI->priceText, std::to_string(offer.itemPrice));
        // Must be taken before the RefreshButton call below, which may recolour the text; taken
        // later, the disabled colour could be kept as the normal one.
        if (engine::UiText* price = itemUI->priceText.Get()) itemUI->priceColor = price->color;
        if (engine::UiImage* icon = itemUI->icon.Get(); icon != nullptr && offer.icon)
            icon->sprite = offer.icon;
        WriteText(itemUI->quantityText, std::to_string(offer.quantity) + "x");
        // The row keeps its own copy of the offer: the catalogue may be shared by both panels.
        engine::Ref<ShopItemUI> rowRef(itemUI);
        if (engine::UiButton* buy = itemUI->buttonBuy.Get()) buy->onClick.Add([this, offer] { Buy(offer); });
        if (engine::UiButton* ad = itemUI->buttonAds.Get())
            ad->onClick.Add([this, offer] { AdsReward(offer); });
        // Holds a Ref rather than a pointer, so the callback skips a row that has since been
        // destroyed.
        m_RefreshCallback.push_back([this, rowRef, offer] {
            if (ShopItemUI* shown = rowRef.Get()) RefreshButton(*shown, offer);
        });
        // Sets the new row's look at once, without waiting for the next Refresh.
        RefreshButton(*itemUI, offer);
    }
}

void ShopUIList::Refresh() {
    for (const auto& entry : m_RefreshCallback) entry();
}

// Sets both states in full, so a row can go from affordable to not and back. With a price of 120,
// a balance of 120 enables the button, while 119 disables it and recolours the price.
void ShopUIList::RefreshButton(ShopItemUI& itemUI, const ShopItem& s) {
    const bool affordable = SavedCoins() >= s.itemPrice;
    if (engine::UiButton* buy = itemUI.buttonBuy.Get()) {
        buy->interactable = affordable;
        if (engine::UiImage* image = buy->Target()) {
            const auto& look = affordable ? itemUI.buyButtonSprite : itemUI.disabledButtonSprite;
            // A row without the matching sprite keeps the one it has; only interactable then tells
            // the two states apart.
            if (look) image->sprite = look;
        }
    }
    if (engine::UiText* price = itemUI.priceText.Get())
        price->color = affordable ? itemUI.priceColor : itemUI.disabledPriceColor;
    // Set in both directions, so the button returns at the first refresh after the connection
    // does.
    ShowButton(itemUI.buttonAds, engine::NetworkReachability::IsReachable());
}

// Buying 3 Lightning charges for 120 with 200 coins and 2 charges leaves 80 coins and 5 charges.
// If the payment is refused, no charge is added and the rows are refreshed to match the real
// balance.
void ShopUIList::Buy(const ShopItem& s) {
    PlayerDatabase* database = PlayerDatabase::instance();
    // The live balance decides: a row set up earlier may not know of a purchase made since.
    if (database == nullptr || !database->PayCoins(s.itemPrice, PlayerDatabase::CoinPayment::Purchase)) {
        Refresh();
        return;
    }
    PlayerData& data = database->playerData;
    // Each type has its own counter, so a new ShopItemType needs a branch here, and AdsReward's
    // yes-or-no flag would no longer be enough to tell the types apart. The saturating sum stops
    // at the limit where a plain one would overflow.
    if (s.shopItemType == ShopItem::ShopItemType::Lightning)
        data.lightning = SaturatingAdd(data.lightning, s.quantity);
    if (s.shopItemType == ShopItem::ShopItemType::Thunder)
        data.thunder = SaturatingAdd(data.thunder, s.quantity);
    // Saved after the charges are added, so the stored data holds what was bought along with the
    // payment.
    database->Save();
    if (UIControl* hub = UIControl::Current()) {
        if (HUD* hud = hub->hud.Get()) {
            hud->UpdateLightingUI();
            hud->UpdateThunderUI();
        }
    }
    // One purchase lowers the balance for all offers, so the whole list is refreshed, not just the
    // row that was clicked.
    Refresh();
    RefreshInventory();
    if (GameControl* control = GameControl::Instance()) control->PlaySFX(buyClip, 0.5f);
}

// Without an ads manager it returns before showing the indicator, which nobody would hide again.
// The request carries only the type: true for Thunder, false for Lightning.
void ShopUIList::AdsReward(const ShopItem& s) {
    AdsRequests* ads = CurrentAds();
    if (ads == nullptr) return;
    if (UIControl* hub = UIControl::Current()) hub->ShowIndicator(true);
    ads->RequestAdReward(s.shopItemType == ShopItem::ShopItemType::Thunder);
}

// Without a database the texts keep their last content.
void ShopUIList::RefreshInventory() {
    const PlayerDatabase* database = PlayerDatabase::instance();
    if (database == nullptr) return;
    const PlayerData& data = database->playerData;
    WriteText(textInventoryLighting, std::to_string(data.lightning));
    WriteText(textInventoryThunder, std::to_string(data.thunder));
    WriteText(textInventoryCoins, std::to_string(data.coins));
}

// The shop can be open over a paused game, so the pause is lifted before the scene is requested;
// loadGuide follows the same order.
void ShopUIList::loadMenu() {
    if (GameControl* control = GameControl::Instance()) control->GamePause(false);
    if (UIControl* hub = UIControl::Current()) hub->RequestScene("Menu");
}

void ShopUIList::loadGuide() {
    if (GameControl* control = GameControl::Instance()) control->GamePause(false);
    if (UIControl* hub = UIControl::Current()) hub->RequestScene("Guide");
}

}  // namespace game
