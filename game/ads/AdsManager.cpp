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

void AdsManager::DeclareFields(engine::FieldBuilder<AdsManager>& fields) {
    fields.Custom(
        "units",
        [](AdsManager& self, const engine::Json& json, engine::LoadContext& context,
           const std::string& path) {
            if (!json.is_string()) context.Fail(path, "expected the path of an advertisement units file");
            self.units = AdUnits::Load(context.Beside(json.get<std::string>()));
        },
        [](const AdsManager& self) { return engine::Json(self.units.bannerAdUnit); });
}

engine::AdsClient& AdsManager::Client() {
    return GetWorld().GetService<engine::AdsService>().Client();
}

void AdsManager::Start() {
    engine::AdsService& service = GetWorld().GetService<engine::AdsService>();
    for (const auto& [unitId, simulated] : units.simulated) service.SetUnitSettings(unitId, simulated);
    engine::AdsClient& client = Client();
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

void AdsManager::Note(const std::string& unitId, const std::string& what) {
    log_.push_back({GetWorld().GetTime().gameTime, units.SettingOf(unitId), what});
}

engine::AdRequest AdsManager::CreateAdsRequest() const {
    return {};
}

UIControl* AdsManager::UiOf(const engine::Ref<GameControl>& battle) {
    const GameControl* control = battle.Get();
    return control == nullptr ? nullptr : dynamic_cast<UIControl*>(control->Ui());
}

void AdsManager::HideIndicator(const engine::Ref<GameControl>& battle) {
    if (UIControl* hub = UiOf(battle)) hub->ShowIndicator(false);
}

// ---------------------------------------------------------------- the banner

void AdsManager::RequestBanner() {
    if (bannerView) bannerView->Destroy();
    bannerView = Client().CreateBanner(units.bannerAdUnit, engine::AdSize::Banner, engine::AdPosition::Top);
    Note(units.bannerAdUnit, "request");
    bannerView->onAdLoaded.Add([this](engine::BannerView& banner, const engine::AdEventArgs&) {
        Note(banner.UnitId(), "loaded");
        ShowBanner(true);
    });
    bannerView->onAdFailedToLoad.Add([this](engine::BannerView& banner, const engine::AdError&) {
        Note(banner.UnitId(), "failedToLoad");
    });
    bannerView->onAdOpening.Add(
        [this](engine::BannerView& banner, const engine::AdEventArgs&) { Note(banner.UnitId(), "opening"); });
    bannerView->LoadAd(CreateAdsRequest());
}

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

// ---------------------------------------------------------------- the interstitial

void AdsManager::RequestInterstitial(bool gameWin) {
    if (interstitial) interstitial->Destroy();
    const std::string& unit = gameWin ? units.interstitialWinAdUnit : units.interstitialLoseAdUnit;
    interstitial = Client().CreateInterstitial(unit);
    Note(unit, "request");
    const engine::Ref<GameControl> battle(GameControl::Instance());
    interstitial->onAdLoaded.Add([this, battle](engine::InterstitialAd& ad, const engine::AdEventArgs&) {
        Note(ad.UnitId(), "loaded");
        HideIndicator(battle);
        Note(ad.UnitId(), "show");
        ad.Show();
    });
    interstitial->onAdFailedToLoad.Add([this, battle](engine::InterstitialAd& ad, const engine::AdError&) {
        Note(ad.UnitId(), "failedToLoad");
        HideIndicator(battle);
    });
    interstitial->onAdFailedToShow.Add([this, battle](engine::InterstitialAd& ad, const engine::AdError&) {
        Note(ad.UnitId(), "failedToShow");
        HideIndicator(battle);
    });
    interstitial->onAdClosed.Add(
        [this](engine::InterstitialAd& ad, const engine::AdEventArgs&) { Note(ad.UnitId(), "closed"); });
    interstitial->LoadAd(CreateAdsRequest());
}

// ---------------------------------------------------------------- rewarded: charges

void AdsManager::ShowOnLoad(engine::RewardedAd& rewarded, const engine::Ref<GameControl>& battle) {
    rewarded.onAdLoaded.Add([this, battle](engine::RewardedAd& ad, const engine::AdEventArgs&) {
        Note(ad.UnitId(), "loaded");
        HideIndicator(battle);
        Note(ad.UnitId(), "show");
        ad.Show();
    });
    rewarded.onAdOpening.Add(
        [this](engine::RewardedAd& ad, const engine::AdEventArgs&) { Note(ad.UnitId(), "opening"); });
}

std::optional<int> AdsManager::ChargesOf(double amount) {
    if (!std::isfinite(amount) || amount < 0.0) return std::nullopt;
    const double whole = std::nearbyint(amount);  // the default rounding: halves to even
    if (whole > static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<int>(whole);
}

void AdsManager::RequestAdReward(bool thunder) {
    const std::string& unit = thunder ? units.rewardedThunderAdUnit : units.rewardedLightningAdUnit;
    rewardedAd = Client().CreateRewarded(unit);
    Note(unit, "request");
    const engine::Ref<GameControl> battle(GameControl::Instance());
    ShowOnLoad(*rewardedAd, battle);
    rewardedAd->onAdFailedToLoad.Add([this, battle](engine::RewardedAd& ad, const engine::AdError&) {
        Note(ad.UnitId(), "failedToLoad");
        HideIndicator(battle);
    });
    rewardedAd->onAdFailedToShow.Add([this, battle](engine::RewardedAd& ad, const engine::AdError&) {
        Note(ad.UnitId(), "failedToShow");
        HideIndicator(battle);
    });
    rewardedAd->onUserEarnedReward.Add(
        [this, battle](engine::RewardedAd& ad, const engine::AdReward& reward) {
            Note(ad.UnitId(), "reward");
            PayCharges(reward, battle);
        });
    rewardedAd->onAdClosed.Add([this, battle](engine::RewardedAd& ad, const engine::AdEventArgs&) {
        Note(ad.UnitId(), "closed");
        HideIndicator(battle);
    });
    rewardedAd->LoadAd(CreateAdsRequest());
}

void AdsManager::PayCharges(const engine::AdReward& reward, const engine::Ref<GameControl>& battle) {
    PlayerDatabase* database = PlayerDatabase::instance();
    if (database == nullptr) return;
    PlayerData& data = database->playerData;
    const bool thunder = reward.type.find("Thunder") != std::string::npos;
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
    if (hub == nullptr) return;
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
    runRevival = false;
    Note(unit, "request");
    const engine::Ref<GameControl> battle(GameControl::Instance());
    ShowOnLoad(*rewardedAd, battle);
    // A failure ends the defeat as a declined revival would: the shop.
    const auto failed = [this, battle](engine::RewardedAd& ad, const char* what) {
        Note(ad.UnitId(), what);
        HideIndicator(battle);
        if (GameControl* control = battle.Get()) control->ShowShopUI();
    };
    rewardedAd->onAdFailedToLoad.Add(
        [failed](engine::RewardedAd& ad, const engine::AdError&) { failed(ad, "failedToLoad"); });
    rewardedAd->onAdFailedToShow.Add(
        [failed](engine::RewardedAd& ad, const engine::AdError&) { failed(ad, "failedToShow"); });
    rewardedAd->onUserEarnedReward.Add([this](engine::RewardedAd& ad, const engine::AdReward&) {
        Note(ad.UnitId(), "reward");
        runRevival = true;
    });
    rewardedAd->onAdClosed.Add([this, battle](engine::RewardedAd& ad, const engine::AdEventArgs&) {
        Note(ad.UnitId(), "closed");
        const bool revive = runRevival;
        runRevival = false;
        GameControl* control = battle.Get();
        if (control == nullptr) return;  // the battle that asked is gone: nothing to revive
        if (!revive) {
            control->ShowRevivalUI();
            return;
        }
        if (PlayerController* hero = control->player.Get()) hero->Revival();
    });
    rewardedAd->LoadAd(CreateAdsRequest());
}

}  // namespace game
