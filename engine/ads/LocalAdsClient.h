#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdsClient.h"
#include "engine/core/Ref.h"

namespace engine {

class AdsService;
class SceneObject;
class UiText;
class World;

// Stands in for the advertising service on this platform. Per unit, from the AdsService's unit
// settings (AdsService::UnitSettings): a load takes loadSeconds of real time and fills with
// chance fillRate (else "no fill"); with no network reachability every load fails with a
// network error. A full-screen ad is an overlay
// drawn by the UI ("AdOverlay", above everything, surviving scene loads) with a close button
// at "AdOverlay/Close"; a rewarded ad pays its unit's reward type and amount once it has been
// on screen for watchSeconds, and closing it earlier pays nothing. A shown banner is a strip
// ("AdBanner/Strip") at the top of the safe area; tapping it reports opening. Real time runs
// at a time scale of 0 too, so ads load and pay behind a paused game.
//
// The outcome decides how a full-screen ad ends, so that every path can be played and tested:
// Player waits for the close button; RewardThenClose closes by itself once the reward is paid;
// CloseEarly closes by itself halfway through the watch time, unpaid; FailToLoad fails every
// load (no fill); FailToShow loads but fails every show.
class LocalAdsClient : public AdsClient {
public:
    enum class Outcome { Player, RewardThenClose, CloseEarly, FailToLoad, FailToShow };

    explicit LocalAdsClient(World& world);
    ~LocalAdsClient() override;

    void Initialize(InitializationCallback done) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    void Load(Ad& ad, const AdRequest& request) override;
    void Show(Ad& ad) override;
    void Hide(BannerView& banner) override;
    void Destroy(Ad& ad) override;
    void Tick() override;

    // The full-screen overlay's root while one is open.
    SceneObject* Overlay() const { return overlay_.Get(); }
    // What the close button does; false when no overlay is open.
    bool CloseOverlay();
    void SetOutcome(Outcome outcome) { outcome_ = outcome; }
    Outcome GetOutcome() const { return outcome_; }
    // "player", "rewardThenClose", "closeEarly", "failToLoad", "failToShow"; nullopt otherwise.
    static std::optional<Outcome> ParseOutcome(std::string_view name);

private:
    struct PendingLoad {
        double due;
        std::weak_ptr<Ad> ad;
        bool fills;
        bool offline;
    };
    struct Banner {
        std::weak_ptr<Ad> ad;
        Ref<SceneObject> strip;
    };
    AdsService& Service();
    // Hands event to ad's handlers at the service's next dispatch, recording it, unless the ad
    // is gone or destroyed by then.
    void Post(Ad& ad, const char* event, std::function<void(Ad&)> deliver);
    void FinishLoad(const PendingLoad& load);
    void OpenOverlay(Ad& ad);
    void UpdateBanner(BannerView& banner);
    Banner* BannerOf(const Ad& ad);

    World& world_;
    std::mt19937 random_{20240611u};
    std::vector<PendingLoad> loads_;
    std::vector<Banner> banners_;
    std::weak_ptr<Ad> showing_;
    double shownAt_ = 0.0;
    bool rewardPaid_ = false;
    Ref<SceneObject> overlay_;
    Ref<UiText> timer_;
    Outcome outcome_ = Outcome::Player;
    bool closing_ = false;  // inside CloseOverlay, whose last Tick must not close again
};

}  // namespace engine
