#pragma once

#include "engine/ads/Ad.h"

namespace engine {

// A full-screen advertisement shown between screens. Its events and Show are Ad's.
class InterstitialAd : public Ad {
public:
    InterstitialAd(std::weak_ptr<AdsClient> client, std::string unitId)
        : Ad(std::move(client), Kind::Interstitial, std::move(unitId)) {}
};

}  // namespace engine
