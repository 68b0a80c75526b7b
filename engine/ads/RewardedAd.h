#pragma once

#include "engine/ads/Ad.h"
#include "engine/ads/AdEvent.h"

namespace engine {

// A full-screen advertisement that pays a reward when watched long enough. Events of one
// showing come in the order opening, user earned reward (if it was earned), closed.
class RewardedAd : public Ad {
public:
    RewardedAd(std::weak_ptr<AdsClient> client, std::string unitId)
        : Ad(std::move(client), Kind::Rewarded, std::move(unitId)) {}

    // Shows it when loaded; otherwise failed-to-show follows.
    void Show();

    AdEvent<RewardedAd, AdEventArgs> onAdLoaded;
    AdEvent<RewardedAd, AdError> onAdFailedToLoad;
    AdEvent<RewardedAd, AdEventArgs> onAdOpening;
    AdEvent<RewardedAd, AdError> onAdFailedToShow;
    AdEvent<RewardedAd, AdReward> onUserEarnedReward;
    AdEvent<RewardedAd, AdEventArgs> onAdClosed;
};

}  // namespace engine
