#pragma once

#include "engine/ads/Ad.h"

namespace engine {

// A full-screen advertisement that pays a reward (onUserEarnedReward) when watched long
// enough. Its events and Show are Ad's.
class RewardedAd : public Ad {
public:
    RewardedAd(std::weak_ptr<AdsClient> client, std::string unitId)
        : Ad(std::move(client), Kind::Rewarded, std::move(unitId)) {}
};

}  // namespace engine
