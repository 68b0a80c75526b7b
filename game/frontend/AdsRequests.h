#pragma once

namespace game {

// What the battle's panels ask of the ads manager that lives beside the cross-scene state. The
// manager (game/ads) implements it, so that the front end needs nothing of the ads module; the
// panels find it as CrossScene::Instance()->AdsManagerAs<AdsRequests>(). Every request is
// answered later, by the manager's handlers, on the main thread.
class AdsRequests {
public:
    // The top banner: a new one replaces the old, shown on load while the banner is allowed.
    virtual void RequestBanner() = 0;
    // Hides the banner if there is one (a battle starts, a level is being loaded).
    virtual void HideBanner() = 0;
    // The interstitial after a battle, from the unit of a win or of a loss.
    virtual void RequestInterstitial(bool gameWin) = 0;
    // The rewarded advertisement that pays thunder (true) or lightning charges.
    virtual void RequestAdReward(bool thunder) = 0;
    // The rewarded advertisement that pays a revival of the hero.
    virtual void RequestAdRewardRevival() = 0;

protected:
    AdsRequests() = default;
    AdsRequests(const AdsRequests&) = default;
    ~AdsRequests() = default;
};

// The ads manager of the run, or nullptr.
AdsRequests* CurrentAds();

}  // namespace game
