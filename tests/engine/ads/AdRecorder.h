/*
 * Turns the callbacks of a watched ad into text entries that a test can compare as one ordered
 * list. The handlers that Watch adds all end in Note, which appends to the shared list and checks
 * the calling thread, and Take empties that list. They capture this and Watch keeps no handle to
 * remove them, so the recorder must stay in place while the ad can raise events.
 */
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"

namespace kelm_test {

// Subscribes to every event of an ad and notes each as "loaded", "earnedReward GemPack 3",
// with the thread it arrived on.
class AdRecorder {
public:
    void Watch(engine::Ad& ad) {
        ad.onAdLoaded.Add([this](engine::Ad&, const engine::AdEventArgs&) { Note("loaded"); });
        ad.onAdFailedToLoad.Add([this](engine::Ad&, const engine::AdError& e) {
            Note("failedToLoad " + std::to_string(e.code));
        });
        ad.onAdOpening.Add([this](engine::Ad&, const engine::AdEventArgs&) { Note("opening"); });
        ad.onAdFailedToShow.Add([this](engine::Ad&, const engine::AdError& e) {
            Note("failedToShow " + std::to_string(e.code));
        });
        ad.onUserEarnedReward.Add([this, &ad](engine::Ad& sender, const engine::AdReward& r) {
            Note("earnedReward " + r.type + " " + std::to_string(static_cast<int>(r.amount)) +
                 (&sender == &ad ? "" : " (wrong sender)"));
        });
        ad.onAdClosed.Add([this](engine::Ad&, const engine::AdEventArgs&) { Note("closed"); });
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    std::vector<std::string> events;
    bool offMainThread = false;

private:
    void Note(std::string event) {
        // Sticky: one event from another thread keeps it true, and Take does not reset it.
        offMainThread = offMainThread || std::this_thread::get_id() != main_;
        events.push_back(std::move(event));
    }
    // The thread that constructs the recorder counts as the main one.
    std::thread::id main_ = std::this_thread::get_id();
};

}  // namespace kelm_test
