#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/Ad.h"
#include "engine/ads/AdsClient.h"

namespace engine {

class World;

// An advertising client for tests: each unit's load and show outcomes are set in advance, and
// every event follows at the next dispatch of the AdsService (the next frame's input phase).
// It logs every call, one line each: "Initialize", "CreateBanner <unit> Top",
// "CreateInterstitial <unit>", "CreateRewarded <unit>", "Load <unit>", "Show <unit>",
// "Hide <unit>", "Destroy <unit>".
class ScriptedAdsClient : public AdsClient {
public:
    enum class LoadOutcome { Fill, NoFill, NetworkError };
    enum class ShowOutcome {
        EarnAndClose,  // opening, user earned reward (rewarded only), closed
        CloseEarly,    // opening, closed
        FailToShow,    // failed to show
    };

    explicit ScriptedAdsClient(World& world) : world_(world) {}

    // For every later load or show of the unit. Defaults: Fill and EarnAndClose.
    void SetLoadOutcome(const std::string& unitId, LoadOutcome outcome) { loads_[unitId] = outcome; }
    void SetShowOutcome(const std::string& unitId, ShowOutcome outcome) { shows_[unitId] = outcome; }
    // Default: the unit's reward type and amount from the settings.
    void SetReward(const std::string& unitId, AdReward reward) { rewards_[unitId] = std::move(reward); }

    const std::vector<std::string>& Calls() const { return calls_; }
    // Handles of a kind that are still held and not destroyed.
    int LiveCount(Ad::Kind kind) const;

    void Initialize(InitializationCallback done) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    void Load(Ad& ad, const AdRequest& request) override;
    void Show(Ad& ad) override;
    void Hide(BannerView& banner) override;
    void Destroy(Ad& ad) override;

private:
    void Post(Ad& ad, std::function<void(Ad&)> deliver);

    World& world_;
    std::map<std::string, LoadOutcome> loads_;
    std::map<std::string, ShowOutcome> shows_;
    std::map<std::string, AdReward> rewards_;
    std::vector<std::string> calls_;
    std::vector<std::weak_ptr<Ad>> made_;
};

}  // namespace engine
