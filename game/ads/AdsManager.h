#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ads/AdUnits.h"
#include "game/frontend/AdsRequests.h"

namespace engine {
class Ad;
class AdsClient;
class BannerView;
class InterstitialAd;
class RewardedAd;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

class GameControl;
class UIControl;

// The game's one link to the advertising client, beside the cross-scene state for the whole
// run. It loads and shows the top banner, the interstitial after a battle, and the rewarded
// advertisements that pay charges or a revival; every full-screen ad shows as soon as it has
// loaded. It asks for nothing by itself: only the panels' requests (after a battle, or on the
// player's own tap) bring an advertisement, never one during a fight.
//
// Each request remembers the battle scene that made it. A handler that runs after that scene
// has gone touches none of its objects; an earned charge reward is still paid into the save
// data. Handlers run on the main thread (the ads service hands the client's events out there).
//
// Content field "units": the path of the unit settings file (AdUnits), relative to the
// content file.
class AdsManager : public engine::BehaviourOf<AdsManager>, public AdsRequests {
public:
    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::shared_ptr<engine::RewardedAd> rewardedAd;  // charges or revival; a new request replaces it
    bool runRevival = false;                         // earned, and the hero still to be revived
    AdUnits units;

    engine::AdRequest CreateAdsRequest() const;
    void RequestBanner() override;
    void ShowBanner(bool show);
    void HideBanner() override { ShowBanner(false); }
    void RequestInterstitial(bool gameWin) override;
    void RequestAdReward(bool thunder) override;
    void RequestAdRewardRevival() override;

    // The whole number of charges a reward amount pays, rounded half to even (2.5 pays 2);
    // nullopt for an amount that is not finite, is negative, or is beyond a 32-bit count. The
    // stock it is paid into stops at the limit of its count.
    static std::optional<int> ChargesOf(double amount);

    static void DeclareFields(engine::FieldBuilder<AdsManager>& fields);

    // ---- event handlers, subscribed by the requests; "the battle" is the one that made the
    // current request of that kind. Banner:
    void HandleAdLoaded(engine::Ad& sender, const engine::AdEventArgs& args);  // ShowBanner(true)
    void HandleAdFailedToLoad(engine::Ad& sender, const engine::AdError& error);
    void HandleAdOpening(engine::Ad& sender, const engine::AdEventArgs& args);
    // Interstitial: loaded hides the battle's indicator and shows it; a failure hides the indicator.
    void HandleOnAdLoaded(engine::Ad& sender, const engine::AdEventArgs& args);
    void HandleOnAdFailedToLoad(engine::Ad& sender, const engine::AdError& error);
    void HandleOnAdFailedToShow(engine::Ad& sender, const engine::AdError& error);
    void HandleOnAdClosed(engine::Ad& sender, const engine::AdEventArgs& args);
    // Rewarded, for charges: as the interstitial; the reward pays the charges, closing hides
    // the indicator again.
    void HandleRewardedAdLoaded(engine::Ad& sender, const engine::AdEventArgs& args);
    void HandleRewardedAdFailedToLoad(engine::Ad& sender, const engine::AdError& error);
    void HandleRewardedAdOpening(engine::Ad& sender, const engine::AdEventArgs& args);
    void HandleRewardedAdFailedToShow(engine::Ad& sender, const engine::AdError& error);
    void HandleUserEarnedReward(engine::Ad& sender, const engine::AdReward& reward);
    void HandleRewardedAdClosed(engine::Ad& sender, const engine::AdEventArgs& args);
    // Rewarded, for a revival: a failure also opens the shop; the reward sets runRevival;
    // closing revives the hero if it is set, or opens the revival panel again.
    void HandleRevivalRewardedAdLoaded(engine::Ad& sender, const engine::AdEventArgs& args);
    void HandleRevivalRewardedAdFailedToLoad(engine::Ad& sender, const engine::AdError& error);
    void HandleRevivalRewardedAdOpening(engine::Ad& sender, const engine::AdEventArgs& args);
    void HandleRevivalRewardedAdFailedToShow(engine::Ad& sender, const engine::AdError& error);
    void HandleUserEarnedRevivalReward(engine::Ad& sender, const engine::AdReward& reward);
    void HandleRevivalRewardedAdClosed(engine::Ad& sender, const engine::AdEventArgs& args);

protected:
    void Start() override;

private:
    // Pays a charge reward into the save data, then redraws the asking battle's stock and HUD.
    void PayCharges(const engine::AdReward& reward, const engine::Ref<GameControl>& battle);
    // A full-screen ad that has loaded: hides the asking battle's indicator and shows the ad.
    void ShowLoaded(engine::Ad& ad, const engine::Ref<GameControl>& battle);
    // A load or show that failed: hides the asking battle's indicator.
    void Failed(engine::Ad& ad, const char* what, const engine::Ref<GameControl>& battle);
    // The revival's failure: as Failed, then the shop, so the defeat ends as a declined revival.
    void RevivalFailed(engine::Ad& ad, const char* what);
    // The asking battle's panel hub, or nullptr once that scene is gone.
    static UIControl* UiOf(const engine::Ref<GameControl>& battle);
    static void HideIndicator(const engine::Ref<GameControl>& battle);
    void Note(const std::string& unitId, const std::string& what);
    engine::AdsClient& Client();

    struct Entry {
        double t;
        std::string unit;  // the unit's setting name
        std::string what;
    };
    std::vector<Entry> log_;
    engine::Ref<GameControl> interstitialBattle_;  // the battle that asked for `interstitial`
    engine::Ref<GameControl> rewardedBattle_;      // the battle that asked for `rewardedAd`
};

}  // namespace game
