/*
 * Checks an ads client whose results are set beforehand for each ad unit, so that tests need no
 * waiting: what a call leads to arrives at the next tick. The fixture installs it as the world's
 * ads client. One test walks through combinations of load and show results, the other reads the
 * log of calls and the count of live ads.
 */
#include <gtest/gtest.h>

#include "engine/ads/AdsService.h"
#include "engine/ads/ScriptedAdsClient.h"
#include "engine/core/World.h"
#include "tests/engine/ads/AdRecorder.h"

namespace {

using engine::ScriptedAdsClient;
using Strings = std::vector<std::string>;

class ScriptedAds : public ::testing::Test {
protected:
    ScriptedAds() { world.GetService<engine::AdsService>().SetClient(client); }
    void Tick() { world.Tick(1.0 / 60.0); }

    engine::World world;
    // Built from the world, so it must be declared after it. Both are ready when the constructor
    // body hands the client to the service.
    std::shared_ptr<ScriptedAdsClient> client = std::make_shared<ScriptedAdsClient>(world);
    kelm_test::AdRecorder recorder;
};

TEST_F(ScriptedAds, EachOutcomeGivesItsEventsAtTheNextFrame) {
    struct Case {
        ScriptedAdsClient::LoadOutcome load;
        ScriptedAdsClient::ShowOutcome show;
        Strings events;
    };
    using Load = ScriptedAdsClient::LoadOutcome;
    using Show = ScriptedAdsClient::ShowOutcome;
    // A failed load still ends in "failedToShow 4", because the loop calls Show in every case; the
    // show setting then plays no part.
    const Case cases[] = {
        {Load::Fill, Show::EarnAndClose, {"loaded", "opening", "earnedReward Revival 2", "closed"}},
        {Load::Fill, Show::CloseEarly, {"loaded", "opening", "closed"}},
        {Load::Fill, Show::FailToShow, {"loaded", "failedToShow 4"}},
        {Load::NoFill, Show::EarnAndClose, {"failedToLoad 3", "failedToShow 4"}},
        {Load::NetworkError, Show::EarnAndClose, {"failedToLoad 2", "failedToShow 4"}},
    };
    client->SetReward("revival", {"Revival", 2.0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.front() + " " + c.events.back());
        client->SetLoadOutcome("revival", c.load);
        client->SetShowOutcome("revival", c.show);
        auto ad = client->CreateRewarded("revival");
        recorder.Watch(*ad);
        ad->LoadAd({});
        EXPECT_TRUE(recorder.events.empty());
        // This tick delivers the result of the load. The one after Show delivers opening, reward
        // and close together.
        Tick();
        ad->Show();  // as the game does in its loaded handler
        Tick();
        EXPECT_EQ(recorder.Take(), c.events);
    }
}

TEST_F(ScriptedAds, LogsTheCallsSoThatTestsCanCountBanners) {
    auto first = client->CreateBanner("top", engine::AdSize::Banner, engine::AdPosition::Top);
    first->LoadAd({});
    first->Destroy();
    auto second = client->CreateBanner("top", engine::AdSize::Banner, engine::AdPosition::Top);
    second->LoadAd({});
    second->Show();
    second->Hide();
    // No tick has run yet, so calls are logged as they are made and not when their events arrive.
    EXPECT_EQ(client->Calls(), (Strings{"CreateBanner top Top", "Load top", "Destroy top",
                                        "CreateBanner top Top", "Load top", "Show top", "Hide top"}));
    EXPECT_EQ(client->LiveCount(engine::Ad::Kind::Banner), 1);
    // The first banner was destroyed with its load still pending. Watching it now would catch that
    // result if the tick delivered it.
    recorder.Watch(*first);
    Tick();
    EXPECT_TRUE(recorder.events.empty());  // a destroyed ad hears nothing
}

}  // namespace
