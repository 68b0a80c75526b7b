/*
 * Runs the revival panel from its opening to one of three exits: coins, advertisement or refusal.
 * OnEnable does the one-time setup on the first opening, then refreshes the texts and buttons and
 * starts the countdown, which ends in the same RunNoThank as the refusal button. Each exit
 * deactivates the panel's object. The price in revivalCoins is shared by the button check, the
 * payment and OffersRevival, so they agree on what a revival costs.
 */
#include "game/frontend/Revival.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioCodecs.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/GameControl.h"
#include "game/data/Constants.h"
#include "game/data/PlayerDatabase.h"
#include "game/data/SaturatingAdd.h"
#include "game/frontend/AdsRequests.h"
#include "game/frontend/PanelTexts.h"
#include "game/frontend/UIControl.h"
#include "game/player/PlayerController.h"

namespace game {

void Revival::DeclareFields(engine::FieldBuilder<Revival>& f) {
    f.Add("countLengh", &Revival::countLengh, engine::kSeconds)
        .Add("countSpeed", &Revival::countSpeed, engine::kSpeed)
        .Add("circleCountDown", &Revival::circleCountDown)
        .Add("txtCountDown", &Revival::txtCountDown)
        .Add("dingClip", &Revival::dingClip)
        .Add("txtcurrentCoins", &Revival::txtcurrentCoins)
        .Add("btnCoins", &Revival::btnCoins)
        .Add("btnAds", &Revival::btnAds)
        .Add("btnNoThank", &Revival::btnNoThank)
        .Add("txtCoinRevival", &Revival::txtCoinRevival);
}

namespace {
void SetFill(const engine::Ref<engine::UiImage>& image, float amount) {
    if (engine::UiImage* ring = image.Get()) ring->fillAmount = amount;
}
}  // namespace

// Must run only once: a second pass would add each click handler again, so one click would act
// twice, and would set the raised price back to its starting value.
void Revival::FirstOpening() {
    if (engine::UiButton* button = btnNoThank.Get()) button->onClick.Add([this] { RunNoThank(); });
    if (engine::UiButton* button = btnCoins.Get()) button->onClick.Add([this] { RunCoinRevival(); });
    if (engine::UiButton* button = btnAds.Get()) button->onClick.Add([this] { RunAdsRevival(); });
    revivalCoins = Constants::coinsRevival;
    WriteText(txtCoinRevival, std::to_string(revivalCoins));
    ShowCoins();
    if (engine::SceneObject* hero = GetWorld().FindWithTag("Player"))
        playerController = engine::Ref<PlayerController>(hero->GetComponent<PlayerController>());
    ShowBtns();
}

// The start's work is done at the first enabling, before anything is shown, so that the first
// frame of the panel already reads the price and the buttons of this battle.
void Revival::OnEnable() {
    if (!opened_) {
        opened_ = true;
        FirstOpening();
    }
    WriteText(txtCountDown, ShortNumber(countLengh));
    SetFill(circleCountDown, 0.0f);
    ShowCoins();
    WriteText(txtCoinRevival, std::to_string(revivalCoins));
    ShowBtns();
    // Started after the texts and the ring are reset, because the sequence first writes them only
    // after one countSpeed has passed.
    StartSequence(CountDown());
    if (UIControl* hub = UIControl::Current()) hub->RefreshControls();
}

void Revival::OnDisable() {
    if (UIControl* hub = UIControl::Current()) hub->RefreshControls();
}

void Revival::ShowCoins() {
    WriteText(txtcurrentCoins, std::to_string(SavedCoins()));
}

void Revival::ShowBtns() {
    ShowButton(btnCoins, SavedCoins() >= revivalCoins);
    // Offline hides it for the rest of the battle: nothing here shows it again.
    if (!engine::NetworkReachability::IsReachable()) ShowButton(btnAds, false);
}

// Usable before the first opening too, since revivalCoins already starts at the value FirstOpening
// gives it. A balance equal to the price is enough. The ads button is asked for its own active
// flag, which ShowBtns clears when offline.
bool Revival::OffersRevival() const {
    if (SavedCoins() >= revivalCoins) return true;
    const engine::UiButton* ads = btnAds.Get();
    return ads != nullptr && ads->Owner().ActiveSelf() && engine::NetworkReachability::IsReachable();
}

// With countLengh 5 and countSpeed 1 the text goes 4, 3, 2, 1, 0 and the ring fills 0.2, 0.4, 0.6,
// 0.8, 1. A countSpeed of 0 would never bring the loop to its end.
engine::Sequence Revival::CountDown() {
    float counting = countLengh;
    while (counting > 0.0f) {
        co_await engine::WaitSeconds{countSpeed};
        counting -= countSpeed;
        // Rounded up, so with half-second steps 4.5 s left still reads 5.
        WriteText(txtCountDown, ShortNumber(std::ceil(counting)));
        SetFill(circleCountDown, (countLengh - counting) / countLengh);
        if (GameControl* control = GameControl::Instance()) control->PlaySFX(dingClip, 0.1f);
    }
    RunNoThank();
}

// The shop is requested before the panel goes, so the refresh of the controls in OnDisable comes
// after that request.
void Revival::RunNoThank() {
    if (GameControl* control = GameControl::Instance()) control->ShowShopUI();
    Owner().SetActive(false);
}

// Only sends the request and shows the indicator; neither the hero nor the price is touched here.
void Revival::RunAdsRevival() {
    AdsRequests* ads = CurrentAds();
    if (ads == nullptr) {
        // No advertising at all: the defeat ends as if the advertisement had failed.
        RunNoThank();
        return;
    }
    if (UIControl* hub = UIControl::Current()) hub->ShowIndicator(true);
    Owner().SetActive(false);
    ads->RequestAdRewardRevival();
}

// With a balance of 160 and a price of 75, 85 coins stay and the price rises to 100, so the next
// opening hides the coins button. A refused payment changes no price and leaves the panel open.
void Revival::RunCoinRevival() {
    PlayerDatabase* database = PlayerDatabase::instance();
    // The live balance decides, not the one the buttons were last set from.
    if (database == nullptr || !database->PayCoins(revivalCoins, PlayerDatabase::CoinPayment::Revival)) {
        ShowBtns();
        return;
    }
    database->Save();
    ShowCoins();
    // Raised only after a successful payment; the saturating sum keeps a very high price from
    // overflowing into a negative one that any balance would meet.
    revivalCoins = SaturatingAdd(revivalCoins, Constants::offsetRevival);
    WriteText(txtCoinRevival, std::to_string(revivalCoins));
    if (PlayerController* hero = playerController.Get()) hero->Revival();
    Owner().SetActive(false);
}

}  // namespace game
