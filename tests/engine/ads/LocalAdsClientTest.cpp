/*
 * Drives the local ads client through a ticking world and checks the order, the timing and the
 * thread of its events, together with the overlay and banner objects it puts on screen. The
 * fixture sets up the ad units and a network override, Seconds moves time so that delayed loads,
 * rewards and closes can happen, and the recorder is emptied between steps to show what each step
 * caused. A separate test covers the queue of the ads service, which holds work posted from other
 * threads until the next tick.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/ads/AdsService.h"
#include "engine/ads/LocalAdsClient.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ads/AdRecorder.h"

namespace {

using Strings = std::vector<std::string>;

class LocalAds : public ::testing::Test {
protected:
    LocalAds() {
        // The waits in the tests rest on these settings: "gems" loads after half a second and pays
        // GemPack 3, while a load of "empty" ends in error 3.
        ads.SetUnitSettings("gems", {"GemPack", 3.0, 0.5f, 1.0f, 1.0f});
        ads.SetUnitSettings("empty", {"Reward", 1.0, 0.2f, 0.0f, 1.0f});
        engine::NetworkReachability::SetOverride(true);
    }
    // The override is static and would outlast this fixture, so it is taken back here for the
    // tests that follow.
    ~LocalAds() override { engine::NetworkReachability::SetOverride(std::nullopt); }
    // Advances real time; the world runs paused, as behind the pause panel.
    void Seconds(double seconds) {
        // Adding 0.5 rounds to the nearest whole number of frames, so a product just below 24
        // still gives 24 ticks for 0.4 s. 0.1 s gives 6.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) world.Tick(1.0 / 60.0);
    }

    // The order of these members matters: `ads` is fetched from the world and `client` from `ads`,
    // so the world must be constructed first.
    engine::World world;
    engine::AdsService& ads = world.GetService<engine::AdsService>();
    engine::AdsClient& client = ads.Client();
    kelm_test::AdRecorder recorder;
};

TEST_F(LocalAds, ARewardedAdLoadsShowsPaysAndClosesInOrderOnTheMainThread) {
    // With game time stopped, the load and the reward must still go forward on real time.
    world.SetTimeScale(0.0f);
    auto ad = client.CreateRewarded("gems");
    recorder.Watch(*ad);
    ad->LoadAd({});
    Seconds(0.4);
    EXPECT_TRUE(recorder.events.empty());  // the load takes 0.5 s
    Seconds(0.2);
    EXPECT_EQ(recorder.Take(), Strings{"loaded"});
    ASSERT_TRUE(ad->IsLoaded());

    ad->Show();
    EXPECT_TRUE(recorder.events.empty());  // nothing inside the call
    Seconds(0.1);
    EXPECT_EQ(recorder.Take(), Strings{"opening"});
    ASSERT_NE(world.Find("AdOverlay/Close"), nullptr);
    // The reward is due after the ad has been open for 0.1 s and before it has been open for 1.1
    // s.
    Seconds(1.0);
    EXPECT_EQ(recorder.Take(), Strings{"earnedReward GemPack 3"});
    // The player closes it, as a tap or a timeline "click" would.
    EXPECT_TRUE(world.GetService<engine::UiSystem>().Click("AdOverlay/Close"));
    Seconds(0.1);
    EXPECT_EQ(recorder.Take(), Strings{"closed"});
    EXPECT_EQ(world.Find("AdOverlay"), nullptr);
    EXPECT_FALSE(recorder.offMainThread);

    nlohmann::json report = nlohmann::json::object();
    world.GetService<engine::Report>().Fill(report);
    // The four entries are loaded, opening, earnedReward and closed, which puts the reward at
    // index 2.
    ASSERT_EQ(report["ads"].size(), 4u);
    EXPECT_EQ(report["ads"][2]["event"], "earnedReward");
    EXPECT_EQ(report["ads"][2]["unit"], "gems");

    // Shown once; it must load again before it can show again.
    ad->Show();
    Seconds(0.1);
    EXPECT_EQ(recorder.Take(), Strings{"failedToShow 4"});
}

TEST_F(LocalAds, ClosingBeforeTheRewardPaysNothing) {
    auto ad = client.CreateRewarded("gems");
    recorder.Watch(*ad);
    ad->LoadAd({});
    Seconds(0.6);
    ad->Show();
    Seconds(0.5);
    // Half a second after Show the ad is open but the reward is not yet due. The two seconds that
    // follow would bring out a reward that was still pending.
    ASSERT_TRUE(static_cast<engine::LocalAdsClient&>(client).CloseOverlay());
    Seconds(2.0);
    EXPECT_EQ(recorder.Take(), (Strings{"loaded", "opening", "closed"}));
}

// The codes tell the causes apart: 2 for no network, 3 for no fill, and 4 for a Show without a
// loaded ad, which must not open an overlay either.
TEST_F(LocalAds, LoadsFailWithoutNetworkOrFill) {
    engine::NetworkReachability::SetOverride(false);
    auto offline = client.CreateInterstitial("interstitial");
    recorder.Watch(*offline);
    offline->LoadAd({});
    Seconds(1.0);
    EXPECT_EQ(recorder.Take(), Strings{"failedToLoad 2"});
    offline->Show();
    Seconds(0.1);
    EXPECT_EQ(recorder.Take(), Strings{"failedToShow 4"});
    EXPECT_EQ(world.Find("AdOverlay"), nullptr);

    engine::NetworkReachability::SetOverride(true);
    auto empty = client.CreateRewarded("empty");
    recorder.Watch(*empty);
    empty->LoadAd({});
    Seconds(1.0);
    EXPECT_EQ(recorder.Take(), Strings{"failedToLoad 3"});
}

TEST_F(LocalAds, ABannerShowsOnlyWhenAskedAndGoesWithDestroy) {
    auto banner = client.CreateBanner("banner", engine::AdSize::Banner, engine::AdPosition::Top);
    recorder.Watch(*banner);
    banner->LoadAd({});
    Seconds(1.0);
    EXPECT_EQ(recorder.Take(), Strings{"loaded"});
    EXPECT_EQ(world.Find("AdBanner"), nullptr);  // loaded but not shown
    banner->Show();
    // Show and Hide act on the banner's objects at once, so they are checked without a tick. The
    // event of the click needs one.
    ASSERT_NE(world.Find("AdBanner/Strip"), nullptr);
    EXPECT_TRUE(world.GetService<engine::UiSystem>().Click("AdBanner/Strip"));
    Seconds(0.1);
    EXPECT_EQ(recorder.Take(), Strings{"opening"});
    banner->Hide();
    EXPECT_EQ(world.Find("AdBanner"), nullptr);
    banner->Show();
    EXPECT_NE(world.Find("AdBanner"), nullptr);

    // A second request destroys the first banner: one strip stays.
    banner->Destroy();
    auto second = client.CreateBanner("banner", engine::AdSize::Banner, engine::AdPosition::Top);
    second->LoadAd({});
    Seconds(1.0);
    second->Show();
    Seconds(0.1);
    int strips = 0;
    // Only living roots count, so a destroyed banner that is still listed would not be taken for a
    // second strip.
    for (auto* root : world.Roots()) strips += root->IsAlive() && root->Name() == "AdBanner" ? 1 : 0;
    EXPECT_EQ(strips, 1);
}

TEST_F(LocalAds, AnInterstitialOpensAndClosesWithItsOverlayAndOneOverlayShowsAtATime) {
    bool initialised = false;
    client.Initialize([&](const engine::InitializationStatus& status) {
        initialised = !status.empty() && status.begin()->second.ready;
    });
    EXPECT_FALSE(initialised);  // completes on the main thread, later
    auto interstitial = client.CreateInterstitial("win");
    auto rewarded = client.CreateRewarded("gems");
    recorder.Watch(*interstitial);
    interstitial->LoadAd({});
    rewarded->LoadAd({});
    Seconds(0.6);
    EXPECT_TRUE(initialised);
    interstitial->Show();
    rewarded->Show();  // the screen is taken
    Seconds(0.1);
    EXPECT_EQ(recorder.Take(), (Strings{"loaded", "opening"}));
    // A refused Show does not use up the ad: it stays loaded and could be shown later.
    EXPECT_EQ(rewarded->GetState(), engine::Ad::State::Loaded);
    EXPECT_TRUE(world.GetService<engine::UiSystem>().Click("AdOverlay/Close"));
    Seconds(0.1);
    EXPECT_EQ(recorder.Take(), Strings{"closed"});
    EXPECT_EQ(interstitial->GetState(), engine::Ad::State::Shown);
}

TEST_F(LocalAds, ADroppedAdGetsNoEvents) {
    auto ad = client.CreateRewarded("gems");
    recorder.Watch(*ad);
    ad->LoadAd({});
    // The ad goes away while its load is under way. The recorder is still there to hear a late
    // "loaded", and none may come.
    ad.reset();
    Seconds(1.0);
    EXPECT_TRUE(recorder.events.empty());
}

TEST(AdsService, WorkPostedFromAnyThreadRunsOnTheMainThreadInOrder) {
    engine::World world;
    auto& ads = world.GetService<engine::AdsService>();
    std::vector<int> order;
    bool mainThread = true;
    const auto main = std::this_thread::get_id();
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            // `i` is copied because the work runs after the loop has ended. The rest is captured
            // by reference and outlives the tick that runs it.
            ads.Post([&, i] {
                order.push_back(i);
                mainThread = mainThread && std::this_thread::get_id() == main;
            });
        }
    });
    // After the join all three items are posted, so an empty `order` shows that posting alone runs
    // nothing.
    worker.join();
    EXPECT_TRUE(order.empty());
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(mainThread);
    // Dispatch must refuse a foreign thread. The exception is caught inside the lambda, since one
    // that left the thread would end the process.
    std::thread([&] { EXPECT_THROW(ads.Dispatch(), std::logic_error); }).join();
}

}  // namespace

namespace {

TEST_F(LocalAds, TheOutcomeSettingPlaysEveryWayARewardedAdCanEnd) {
    using Outcome = engine::LocalAdsClient::Outcome;
    struct Case {
        const char* name;
        Strings events;
    };
    // Each case runs one ad from load to end under one setting. Nothing clicks the overlay here,
    // so "closed" has to come by itself.
    for (const Case& c : {Case{"rewardThenClose", {"loaded", "opening", "earnedReward GemPack 3", "closed"}},
                          Case{"closeEarly", {"loaded", "opening", "closed"}},
                          Case{"failToLoad", {"failedToLoad 3"}},  // no fill
                          Case{"failToShow", {"loaded", "failedToShow 0"}}}) {
        SCOPED_TRACE(c.name);
        const std::optional<Outcome> outcome = engine::LocalAdsClient::ParseOutcome(c.name);
        ASSERT_TRUE(outcome);
        static_cast<engine::LocalAdsClient&>(client).SetOutcome(*outcome);
        auto ad = client.CreateRewarded("gems");
        recorder.Watch(*ad);
        ad->LoadAd({});
        Seconds(0.6);
        // After a failed load Show is not called, which is why "failToLoad" expects no
        // failedToShow entry.
        if (ad->IsLoaded()) ad->Show();
        Seconds(1.5);
        EXPECT_EQ(recorder.Take(), c.events);
        EXPECT_EQ(world.Find("AdOverlay"), nullptr) << "nothing is left on screen";
    }
    EXPECT_FALSE(engine::LocalAdsClient::ParseOutcome("sometimes"));
}

}  // namespace
