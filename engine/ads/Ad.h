#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdTypes.h"

namespace engine {

class AdsClient;

// An advertisement handle of any kind, with the events of every kind. Handles are made by a
// client (AdsClient::CreateBanner and friends) and shared with it; the client only keeps weak
// references, so dropping the last handle drops the advertisement and its pending events.
// Calls on a handle whose client is gone, or after Destroy, do nothing.
//
// Each event reaches its handlers on the main thread with the ad as the sender. Which come:
// a banner: loaded, failed to load, opening (the player tapped it);
// an interstitial: loaded, failed to load, then opening and closed, or failed to show;
// a rewarded ad: as an interstitial, with user earned reward between opening and closed
// when it was watched long enough.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    enum class Kind { Banner, Interstitial, Rewarded };
    enum class State {
        Created,
        Loading,
        Loaded,
        Failed,   // the last load failed
        Showing,  // full screen or banner visible
        Shown,    // a full-screen ad that was closed; load again to show again
        Destroyed,
    };

    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    Kind GetKind() const { return kind_; }
    const std::string& UnitId() const { return unitId_; }
    State GetState() const { return state_; }
    bool IsLoaded() const { return state_ == State::Loaded; }

    // Asks the service for an advertisement; loaded or failed-to-load follows, later.
    void LoadAd(const AdRequest& request);
    // A banner: on screen (once loaded). A full-screen ad: shown when loaded; otherwise
    // failed-to-show follows.
    void Show();
    void Destroy();

    AdEvent<Ad, AdEventArgs> onAdLoaded;
    AdEvent<Ad, AdError> onAdFailedToLoad;
    AdEvent<Ad, AdEventArgs> onAdOpening;
    AdEvent<Ad, AdError> onAdFailedToShow;
    AdEvent<Ad, AdReward> onUserEarnedReward;
    AdEvent<Ad, AdEventArgs> onAdClosed;

    // For clients.
    void SetState(State state) { state_ = state; }

protected:
    Ad(std::weak_ptr<AdsClient> client, Kind kind, std::string unitId)
        : client_(std::move(client)), kind_(kind), unitId_(std::move(unitId)) {}
    std::shared_ptr<AdsClient> Client() const;

private:
    std::weak_ptr<AdsClient> client_;
    Kind kind_;
    std::string unitId_;
    State state_ = State::Created;
};

}  // namespace engine
