#pragma once

#include "engine/ads/Ad.h"
#include "engine/ads/AdEvent.h"

namespace engine {

// A full-screen advertisement shown between screens.
class InterstitialAd : public Ad {
public:
    InterstitialAd(std::weak_ptr<AdsClient> client, std::string unitId)
        : Ad(std::move(client), Kind::Interstitial, std::move(unitId)) {}

    // Shows it when loaded; otherwise failed-to-show follows.
    void Show();

    AdEvent<InterstitialAd, AdEventArgs> onAdLoaded;
    AdEvent<InterstitialAd, AdError> onAdFailedToLoad;
    AdEvent<InterstitialAd, AdEventArgs> onAdOpening;
    AdEvent<InterstitialAd, AdError> onAdFailedToShow;
    AdEvent<InterstitialAd, AdEventArgs> onAdClosed;
};

}  // namespace engine
