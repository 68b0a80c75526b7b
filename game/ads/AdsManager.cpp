/*
 * Serves the panels' requests for a banner, an interstitial or a rewarded advertisement. Each
 * request creates the ad through the ads client, subscribes handlers and starts the load; the
 * handlers then carry the ad through showing, reward and closing. Full-screen requests also store
 * the current GameControl, and the handlers reach the panels through that reference. Charge and
 * revival requests share rewardedAd and rewardedBattle_, so the later request replaces both.
 * Charges are paid as soon as the reward event arrives, while a revival is held in runRevival
 * until the ad closes. Note records the events for the "ads" section of the report.
 */
#include "game/ads/AdsManager.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/ads/AdsService.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/LocalAdsClient.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/Fields.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "game/battle/GameControl.h"
#include "game/data/PlayerDatabase.h"
#include "game/data/SaturatingAdd.h"
#include "game/frontend/HUD.h"
#include "game/frontend/ShopUIList.h"
#include "game/frontend/UIControl.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"

namespace game {

// The field holds the path of a settings file, not the units themselves, so any JSON value but a
// string is refused.
void AdsManager::DeclareFields(engine::FieldBuilder<AdsManager>& fields) {
    fields.Custom(
        "units",
        [](AdsManager& self, const engine::Json& json, engine::LoadContext& context,
           const std::string& path) {
            if (!json.is_string()) context.Fail(path, "expected the path of an advertisement units file");
            // Loaded while the content is being read, so a faulty settings file shows up there and
            // not at the first request for an ad.
            self.units = AdUnits::Load(context.Beside(json.get<std::string>()));
        },
        [](const AdsManager& self) { return engine::Json(self.units.bannerAdUnit); });
}

engine::AdsClient& AdsManager::Client() {
    return GetWorld().GetService<engine::AdsService>().Client();
}

// The simulation settings and the local outcome are handed over before the client is initialised.
void AdsManager::Start() {
    engine::AdsService& service = GetWorld().GetService<engine::AdsService>();
    for (const auto& [unitId, simulated] : units.simulated) service.SetUnitSettings(unitId, simulated);
    engine::AdsClient& client = Client();
    // The configured outcome applies to the local client alone. With another client, or a name
    // ParseOutcome does not know, nothing is set.
    if (auto* local = dynamic_cast<engine::LocalAdsClient*>(&client)) {
        if (const auto outcome = engine::LocalAdsClient::ParseOutcome(units.localOutcome))
            local->SetOutcome(*outcome);
    }
    // Nothing waits for the initialisation; its adapters' states are only looked at.
    client.Initialize([](const engine::InitializationStatus& status) {
        for (const auto& [adapter, state] : status) (void)adapter, (void)state;
    });
    // After the service made its own section: this one names the units by their settings.
    engine::Ref<AdsManager> self(this);
    // The section is produced later by a callback, which therefore holds a Ref and not a bare
    // pointer: once the manager is gone it yields an empty array. Times are rounded to six
    // decimals, so 1.23456789 is written as 1.234568.
    GetWorld().GetService<engine::Report>().SetSection("ads", [self] {
        nlohmann::json entries = nlohmann::json::array();
        if (const AdsManager* manager = self.Get()) {
            for (const Entry& entry : manager->log_)
                entries.push_back(
                    {{"t", std::round(entry.t * 1e6) / 1e6}, {"unit", entry.unit}, {"event", entry.what}});
        }
        return entries;
    });
}

// Stamps the event with the game time and stores the unit's setting name in place of its
// identifier, which is what makes the log readable in the report.
void AdsManager::Note(const std::string& unitId, const std::string& what) {
    log_.push_back({GetWorld().GetTime().gameTime, units.SettingOf(unitId), what});
}

// Every load in this class takes its request from here, so options meant for all ads belong in
// this one place.
engine::AdRequest AdsManager::CreateAdsRequest() const {
    return {};
}

// Gives nullptr both when the battle is gone and when its Ui() is not a UIControl, so callers must
// test the result.
UIControl* AdsManager::UiOf(const engine::Ref<GameControl>& battle) {
    const GameControl* control = battle.Get();
    return control == nullptr ? nullptr : dynamic_cast<UIControl*>(control->Ui());
}

void AdsManager::HideIndicator(const engine::Ref<GameControl>& battle) {
    if (UIControl* hub = UiOf(battle)) hub->ShowIndicator(false);
}

// ---------------------------------------------------------------- the banner

void AdsManager::RequestBanner() {
    // The old view is destroyed while the manager still holds it; after the next assignment it
    // could no longer be reached from here.
    if (bannerView) bannerView->Destroy();
    bannerView = Client().CreateBanner(units.bannerAdUnit, engine::AdSize::Banner, engine::AdPosition::Top);
    Note(units.bannerAdUnit, "request");
    // Handlers are attached before LoadAd, so an event raised from within the load still reaches
    // them. The full-screen requests keep the same order.
    bannerView->onAdLoaded.Add(*this, &AdsManager::HandleAdLoaded);
    bannerView->onAdFailedToLoad.Add(*this, &AdsManager::HandleAdFailedToLoad);
    bannerView->onAdOpening.Add(*this, &AdsManager::HandleAdOpening);
    bannerView->LoadAd(CreateAdsRequest());
}

// Hiding needs just an existing view, while showing also needs the cross-scene state to allow it.
// Without a banner, both do nothing.
void AdsManager::ShowBanner(bool show) {
    if (!bannerView) return;
    if (!show) {
        bannerView->Hide();
        return;
    }
    const CrossScene* crossScene = CrossScene::Instance();
    if (crossScene == nullptr || !crossScene->canShowBanner) return;
    Note(bannerView->UnitId(), "show");
    bannerView->Show();
}

// Goes through ShowBanner so that canShowBanner is read when the ad arrives, which may be well
// after the request; if it is false by then, the loaded banner is not shown.
void AdsManager::HandleAdLoaded(engine::Ad& sender, const engine::AdEventArgs&) {
    Note(sender.UnitId(), "loaded");
    ShowBanner(true);
}

void AdsManager::HandleAdFailedToLoad(engine::Ad& sender, const engine::AdError&) {
    Note(sender.UnitId(), "failedToLoad");
}

void AdsManager::HandleAdOpening(engine::Ad& sender, const engine::AdEventArgs&) {
    Note(sender.UnitId(), "opening");
}

// ---------------------------------------------------------------- full-screen ads

void AdsManager::ShowLoaded(engine::Ad& ad, const engine::Ref<GameControl>& battle) {
    Note(ad.UnitId(), "loaded");
    HideIndicator(battle);
    // Logged before Show, so that an event raised inside Show comes after this entry in the log.
    Note(ad.UnitId(), "show");
    ad.Show();
}

// The text in what goes into the log unchanged, and is how a failed load is told from a failed
// show there.
void AdsManager::Failed(engine::Ad& ad, const char* what, const engine::Ref<GameControl>& battle) {
    Note(ad.UnitId(), what);
    HideIndicator(battle);
}

// ---------------------------------------------------------------- the interstitial

void AdsManager::RequestInterstitial(bool gameWin) {
    if (interstitial) interstitial->Destroy();
    const std::string& unit = gameWin ? units.interstitialWinAdUnit : units.interstitialLoseAdUnit;
    interstitial = Client().CreateInterstitial(unit);
    // The handlers use this stored reference and not GameControl::Instance(), which may be another
    // battle by the time the ad has loaded.
    interstitialBattle_ = engine::Ref<GameControl>(GameControl::Instance());
    Note(unit, "request");
    interstitial->onAdLoaded.Add(*this, &AdsManager::HandleOnAdLoaded);
    interstitial->onAdFailedToLoad.Add(*this, &AdsManager::HandleOnAdFailedToLoad);
    interstitial->onAdFailedToShow.Add(*this, &AdsManager::HandleOnAdFailedToShow);
    interstitial->onAdClosed.Add(*this, &AdsManager::HandleOnAdClosed);
    interstitial->LoadAd(CreateAdsRequest());
}

void AdsManager::HandleOnAdLoaded(engine::Ad& sender, const engine::AdEventArgs&) {
    ShowLoaded(sender, interstitialBattle_);
}

void AdsManager::HandleOnAdFailedToLoad(engine::Ad& sender, const engine::AdError&) {
    Failed(sender, "failedToLoad", interstitialBattle_);
}

void AdsManager::HandleOnAdFailedToShow(engine::Ad& sender, const engine::AdError&) {
    Failed(sender, "failedToShow", interstitialBattle_);
}

void AdsManager::HandleOnAdClosed(engine::Ad& sender, const engine::AdEventArgs&) {
    Note(sender.UnitId(), "closed");
}

// ---------------------------------------------------------------- rewarded: charges

std::optional<int> AdsManager::ChargesOf(double amount) {
    // Tested before any rounding, so -0.4 is refused although it would round to zero. NaN and
    // infinity must go here too: converting them to int is undefined.
    if (!std::isfinite(amount) || amount < 0.0) return std::nullopt;
    const double whole = std::nearbyint(amount);  // the default rounding: halves to even
    // Compared as a double, before the cast could overflow. 2147483647.4 rounds down to the limit
    // and passes; 2147483647.5 rounds to the even 2147483648 and is refused.
    if (whole > static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<int>(whole);
}

// The flag picks the unit to load and nothing more. Which stock is paid follows from the reward's
// type when it arrives, in PayCharges.
void AdsManager::RequestAdReward(bool thunder) {
    const std::string& unit = thunder ? units.rewardedThunderAdUnit : units.rewardedLightningAdUnit;
    rewardedAd = Client().CreateRewarded(unit);
    rewardedBattle_ = engine::Ref<GameControl>(GameControl::Instance());
    Note(unit, "request");
    rewardedAd->onAdLoaded.Add(*this, &AdsManager::HandleRewardedAdLoaded);
    rewardedAd->onAdFailedToLoad.Add(*this, &AdsManager::HandleRewardedAdFailedToLoad);
    rewardedAd->onAdOpening.Add(*this, &AdsManager::HandleRewardedAdOpening);
    rewardedAd->onAdFailedToShow.Add(*this, &AdsManager::HandleRewardedAdFailedToShow);
    rewardedAd->onUserEarnedReward.Add(*this, &AdsManager::HandleUserEarnedReward);
    rewardedAd->onAdClosed.Add(*this, &AdsManager::HandleRewardedAdClosed);
    rewardedAd->LoadAd(CreateAdsRequest());
}

void AdsManager::HandleRewardedAdLoaded(engine::Ad& sender, const engine::AdEventArgs&) {
    ShowLoaded(sender, rewardedBattle_);
}

void AdsManager::HandleRewardedAdFailedToLoad(engine::Ad& sender, const engine::AdError&) {
    Failed(sender, "failedToLoad", rewardedBattle_);
}

void AdsManager::HandleRewardedAdOpening(engine::Ad& sender, const engine::AdEventArgs&) {
    Note(sender.UnitId(), "opening");
}

void AdsManager::HandleRewardedAdFailedToShow(engine::Ad& sender, const engine::AdError&) {
    Failed(sender, "failedToShow", rewardedBattle_);
}

// Pays on the reward event itself, so the charges do not depend on the close event.
void AdsManager::HandleUserEarnedReward(engine::Ad& sender, const engine::AdReward& reward) {
    Note(sender.UnitId(), "reward");
    PayCharges(reward, rewardedBattle_);
}

void AdsManager::HandleRewardedAdClosed(engine::Ad& sender, const engine::AdEventArgs&) {
    Note(sender.UnitId(), "closed");
    HideIndicator(rewardedBattle_);
}

void AdsManager::PayCharges(const engine::AdReward& reward, const engine::Ref<GameControl>& battle) {
    PlayerDatabase* database = PlayerDatabase::instance();
    if (database == nullptr) return;
    PlayerData& data = database->playerData;
    // The match is case sensitive and finds the word anywhere: "ThunderCharge" pays thunder, while
    // "thunder" counts as lightning.
    const bool thunder = reward.type.find("Thunder") != std::string::npos;
    // A reference into the player data, so the addition below changes the very record that Save is
    // then called for.
    std::int32_t& count = thunder ? data.thunder : data.lightning;
    const std::optional<int> charges = ChargesOf(reward.amount);
    if (!charges) {
        std::cerr << "kelm: an advertisement reward of " << reward.amount << " \"" << reward.type
                  << "\" is not a count of charges; nothing is paid\n";
        return;
    }
    // The save first: it stands whether or not the battle that asked is still there.
    count = SaturatingAdd(count, *charges);
    database->Save();
    UIControl* hub = UiOf(battle);
    // By now the charges are saved; what remains is redrawing, which a vanished battle does not
    // need.
    if (hub == nullptr) return;
    // The stock appears in two shop panels and the HUD. Each is looked up separately, so one that
    // is missing does not keep the others from being refreshed.
    if (ShopUIList* shop = hub->shopPanel.Get()) shop->RefreshInventory();
    if (ShopUIList* shop = hub->shopPausePanel.Get()) shop->RefreshInventory();
    if (HUD* hud = hub->hud.Get()) {
        hud->UpdateThunderUI();
        hud->UpdateLightingUI();
    }
}

// ---------------------------------------------------------------- rewarded: revival

void AdsManager::RequestAdRewardRevival() {
    const std::string& unit = units.rewardedRevivalAdUnit;
    rewardedAd = Client().CreateRewarded(unit);
    rewardedBattle_ = engine::Ref<GameControl>(GameControl::Instance());
    // Cleared for each new request, so a reward left over from an earlier ad cannot revive the
    // hero when this one closes without being earned.
    runRevival = false;
    Note(unit, "request");
    rewardedAd->onAdLoaded.Add(*this, &AdsManager::HandleRevivalRewardedAdLoaded);
    rewardedAd->onAdFailedToLoad.Add(*this, &AdsManager::HandleRevivalRewardedAdFailedToLoad);
    rewardedAd->onAdOpening.Add(*this, &AdsManager::HandleRevivalRewardedAdOpening);
    rewardedAd->onAdFailedToShow.Add(*this, &AdsManager::HandleRevivalRewardedAdFailedToShow);
    rewardedAd->onUserEarnedReward.Add(*this, &AdsManager::HandleUserEarnedRevivalReward);
    rewardedAd->onAdClosed.Add(*this, &AdsManager::HandleRevivalRewardedAdClosed);
    rewardedAd->LoadAd(CreateAdsRequest());
}

void AdsManager::RevivalFailed(engine::Ad& ad, const char* what) {
    Failed(ad, what, rewardedBattle_);
    // Covers failed loads and failed shows alike. The reference is empty once the battle has gone,
    // and then no shop is opened.
    if (GameControl* control = rewardedBattle_.Get()) control->ShowShopUI();
}

void AdsManager::HandleRevivalRewardedAdLoaded(engine::Ad& sender, const engine::AdEventArgs&) {
    ShowLoaded(sender, rewardedBattle_);
}

void AdsManager::HandleRevivalRewardedAdFailedToLoad(engine::Ad& sender, const engine::AdError&) {
    RevivalFailed(sender, "failedToLoad");
}

void AdsManager::HandleRevivalRewardedAdOpening(engine::Ad& sender, const engine::AdEventArgs&) {
    Note(sender.UnitId(), "opening");
}

void AdsManager::HandleRevivalRewardedAdFailedToShow(engine::Ad& sender, const engine::AdError&) {
    RevivalFailed(sender, "failedToShow");
}

// Records the reward without acting on it, since the ad may still cover the game; the close
// handler does the reviving. The reward's type and amount play no part.
void AdsManager::HandleUserEarnedRevivalReward(engine::Ad& sender, const engine::AdReward&) {
    Note(sender.UnitId(), "reward");
    runRevival = true;
}

void AdsManager::HandleRevivalRewardedAdClosed(engine::Ad& sender, const engine::AdEventArgs&) {
    Note(sender.UnitId(), "closed");
    // The flag is taken and cleared before the early returns, so it is spent even when the battle
    // has gone. After a reward, revive is true and the hero is revived; without one it is false
    // and the revival panel opens again.
    const bool revive = runRevival;
    runRevival = false;
    GameControl* control = rewardedBattle_.Get();
    if (control == nullptr) return;  // the battle that asked is gone: nothing to revive
    if (!revive) {
        control->ShowRevivalUI();
        return;
    }
    if (PlayerController* hero = control->player.Get()) hero->Revival();
}

}  // namespace game
