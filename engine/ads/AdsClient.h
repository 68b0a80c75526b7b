#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdTypes.h"

namespace engine {

class Ad;
class BannerView;
class InterstitialAd;
class RewardedAd;

// The advertising service client the game talks to. Every event (the initialisation's
// completion too) reaches its handlers on the main thread, never inside the call that caused
// it: a client posts them to the AdsService, which hands them out in the input phase.
class AdsClient : public std::enable_shared_from_this<AdsClient> {
public:
    using InitializationCallback = std::function<void(const InitializationStatus& status)>;
    virtual ~AdsClient() = default;

    virtual void Initialize(InitializationCallback done) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;

    // Called by the handles.
    virtual void Load(Ad& ad, const AdRequest& request) = 0;
    virtual void Show(Ad& ad) = 0;
    virtual void Hide(BannerView& banner) = 0;
    virtual void Destroy(Ad& ad) = 0;

    // Once per frame, in the input phase, before the posted events are handed out.
    virtual void Tick() {}
};

}  // namespace engine
