/*
 * Plays back preset ad results without a network or a screen. Each call is logged at once, while
 * the events of a load or a full-screen show are queued through the AdsService, so handlers run
 * after the call has returned. Load and Show look up the unit's scripted outcome when called, so
 * changing the script later leaves queued events alone. Created ads are remembered only weakly:
 * the caller owns them, and an ad that is gone or destroyed by dispatch hears nothing.
 */
#include "engine/ads/ScriptedAdsClient.h"

#include "engine/ads/AdsService.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/World.h"

namespace engine {

int ScriptedAdsClient::LiveCount(Ad::Kind kind) const {
    int count = 0;
    for (const auto& weak : made_) {
        auto ad = weak.lock();
        if (ad && ad->GetKind() == kind && ad->GetState() != Ad::State::Destroyed) ++count;
    }
    return count;
}

void ScriptedAdsClient::Post(Ad& ad, std::function<void(Ad&)> deliver) {
    // Both checks run at delivery, not here, so an ad destroyed after the call still misses its
    // event. The locked pointer keeps the ad alive while handlers run, even if one drops the last
    // outside handle.
    world_.GetService<AdsService>().Post([weak = ad.weak_from_this(), deliver = std::move(deliver)] {
        auto sender = weak.lock();
        if (sender && sender->GetState() != Ad::State::Destroyed) deliver(*sender);
    });
}

void ScriptedAdsClient::Initialize(InitializationCallback done) {
    calls_.push_back("Initialize");
    world_.GetService<AdsService>().Post([done = std::move(done)] {
        if (done) done({{"ScriptedAdsClient", {true, "scripted"}}});
    });
}

std::shared_ptr<BannerView> ScriptedAdsClient::CreateBanner(const std::string& unitId, AdSize size,
                                                            AdPosition position) {
    calls_.push_back("CreateBanner " + unitId + (position == AdPosition::Top ? " Top" : " Bottom"));
    // weak_from_this gives the ad a usable link back only if a shared_ptr already owns this
    // client.
    auto ad = std::make_shared<BannerView>(weak_from_this(), unitId, size, position);
    made_.push_back(ad);
    return ad;
}

std::shared_ptr<InterstitialAd> ScriptedAdsClient::CreateInterstitial(const std::string& unitId) {
    calls_.push_back("CreateInterstitial " + unitId);
    auto ad = std::make_shared<InterstitialAd>(weak_from_this(), unitId);
    made_.push_back(ad);
    return ad;
}

std::shared_ptr<RewardedAd> ScriptedAdsClient::CreateRewarded(const std::string& unitId) {
    calls_.push_back("CreateRewarded " + unitId);
    auto ad = std::make_shared<RewardedAd>(weak_from_this(), unitId);
    made_.push_back(ad);
    return ad;
}

void ScriptedAdsClient::Load(Ad& ad, const AdRequest&) {
    calls_.push_back("Load " + ad.UnitId());
    const auto found = loads_.find(ad.UnitId());
    const LoadOutcome outcome = found == loads_.end() ? LoadOutcome::Fill : found->second;
    ad.SetState(Ad::State::Loading);
    Post(ad, [outcome](Ad& sender) {
        const bool loaded = outcome == LoadOutcome::Fill;
        const AdError error = outcome == LoadOutcome::NoFill
                                  ? AdError{AdError::NoFill, "no fill"}
                                  : AdError{AdError::NetworkError, "no network connection"};
        // The state changes before the event, so a handler that shows the ad from onAdLoaded finds
        // it in state Loaded.
        sender.SetState(loaded ? Ad::State::Loaded : Ad::State::Failed);
        loaded ? sender.onAdLoaded.Invoke(sender, {}) : sender.onAdFailedToLoad.Invoke(sender, error);
    });
}

void ScriptedAdsClient::Show(Ad& ad) {
    calls_.push_back("Show " + ad.UnitId());
    if (ad.GetKind() == Ad::Kind::Banner) {
        static_cast<BannerView&>(ad).SetVisible(true);
        return;
    }
    const auto found = shows_.find(ad.UnitId());
    ShowOutcome outcome = found == shows_.end() ? ShowOutcome::EarnAndClose : found->second;
    // An ad that is not loaded fails whatever the script says, and its state is then left as it
    // was.
    if (!ad.IsLoaded()) outcome = ShowOutcome::FailToShow;
    AdReward reward;
    if (auto r = rewards_.find(ad.UnitId()); r != rewards_.end()) {
        reward = r->second;
    } else {
        const AdUnitSettings& unit = world_.GetService<AdsService>().UnitSettings(ad.UnitId());
        reward = {unit.rewardType, unit.rewardAmount};
    }
    if (outcome != ShowOutcome::FailToShow) ad.SetState(Ad::State::Showing);
    Post(ad, [outcome, reward](Ad& sender) {
        if (outcome == ShowOutcome::FailToShow) {
            sender.onAdFailedToShow.Invoke(sender, {AdError::NotReady, "scripted failure to show"});
            return;
        }
        sender.onAdOpening.Invoke(sender, {});
        if (outcome == ShowOutcome::EarnAndClose && sender.GetKind() == Ad::Kind::Rewarded)
            sender.onUserEarnedReward.Invoke(sender, reward);
        // Shown is set before onAdClosed because a handler may load the ad again there; set
        // afterwards, it would overwrite the new Loading state.
        sender.SetState(Ad::State::Shown);
        sender.onAdClosed.Invoke(sender, {});
    });
}

void ScriptedAdsClient::Hide(BannerView& banner) {
    calls_.push_back("Hide " + banner.UnitId());
    banner.SetVisible(false);
}

// Only logs; the Destroyed state that LiveCount and Post test for is not set here.
void ScriptedAdsClient::Destroy(Ad& ad) {
    calls_.push_back("Destroy " + ad.UnitId());
}

}  // namespace engine
