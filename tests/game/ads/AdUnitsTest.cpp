/*
 * Loads the ad settings and the shop catalogue, both as shipped and from small JSON texts written
 * to temporary files. Shipped files must give usable values, while a malformed text must end in an
 * engine::ContentError whose message holds the JSON path of the fault. The malformed texts sit in
 * tables of input and expected path, and one loop writes, loads and checks each in turn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetPath.h"
#include "engine/core/ContentError.h"
#include "game/ads/AdUnits.h"
#include "game/frontend/FrontendComponents.h"
#include "game/frontend/ShopDataBase.h"

namespace game {
namespace {

// A file of this test's own: the tests run side by side, each in its own process.
std::filesystem::path Write(const std::string& name, const std::string& text) {
    // The running test's name becomes part of the file name. current_test_info() is null outside a
    // running test, so this may be called only from within one.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const auto file = std::filesystem::temp_directory_path() / (test + "-" + name);
    // The stream is a temporary destroyed at the end of this statement, so the text is flushed and
    // the file closed before a caller loads it. An existing file is truncated, which lets a loop
    // reuse one name.
    std::ofstream(file) << text;
    return file;
}

TEST(AdUnits, TheShippedSettingsNameEveryUnitAndTheirSettingNames) {
    const AdUnits units = AdUnits::Load(engine::AssetPath("settings/ads.json"));
    EXPECT_EQ(units.SettingOf(units.rewardedRevivalAdUnit), "rewardedRevivalAdUnit");
    EXPECT_EQ(units.SettingOf(units.interstitialLoseAdUnit), "interstitialLoseAdUnit");
    // An id that no setting holds comes back unchanged.
    EXPECT_EQ(units.SettingOf("elsewhere"), "elsewhere");
}

TEST(AdUnits, TheShippedUnitsPayTheRewardsTheShopTellsApart) {
    const AdUnits units = AdUnits::Load(engine::AssetPath("settings/ads.json"));
    // The shop pays thunder for a reward type containing "Thunder", lightning otherwise.
    EXPECT_NE(units.simulated.at(units.rewardedThunderAdUnit).rewardType.find("Thunder"), std::string::npos);
    // simulated is keyed by the unit's id, not by its setting name, and at() needs an entry to
    // exist, so both rewarded units must be described in the shipped settings.
    EXPECT_EQ(units.simulated.at(units.rewardedLightningAdUnit).rewardType.find("Thunder"),
              std::string::npos);
    EXPECT_EQ(units.simulated.count(units.bannerAdUnit), 0u) << "a unit left out keeps the client's defaults";
}

TEST(AdUnits, AUnitsSimulationOverridesOnlyWhatItNames) {
    // The ids differ from the setting names on purpose: "units" is written with setting names, yet
    // the results are looked up by id, so the entry for "bannerAdUnit" has to be found under "b".
    const AdUnits units =
        AdUnits::Load(Write("kelm-ads-test.json", R"({"bannerAdUnit": "b", "interstitialWinAdUnit": "w",
        "interstitialLoseAdUnit": "l", "rewardedThunderAdUnit": "t", "rewardedLightningAdUnit": "g",
        "rewardedRevivalAdUnit": "r", "localOutcome": "player",
        "units": {"bannerAdUnit": {"fillRate": 0.25}, "rewardedThunderAdUnit": {"rewardType": "ThunderPack", "rewardAmount": 3}}})"));
    EXPECT_EQ(units.simulated.at("b").fillRate, 0.25f);
    // The banner names only its fillRate, so its loadSeconds must equal that of a
    // default-constructed AdUnitSettings.
    EXPECT_EQ(units.simulated.at("b").loadSeconds, engine::AdUnitSettings{}.loadSeconds);
    EXPECT_EQ(units.simulated.at("t").rewardType, "ThunderPack");
    EXPECT_EQ(units.simulated.at("t").rewardAmount, 3.0);
}

TEST(AdUnits, AMalformedFileIsAClearErrorNamingWhere) {
    // The six ids without braces, so that a case can append members before closing the object. On
    // its own this is still incomplete, as the first case shows: localOutcome is required too.
    const std::string good =
        R"("bannerAdUnit": "b", "interstitialWinAdUnit": "w", "interstitialLoseAdUnit": "l",
        "rewardedThunderAdUnit": "t", "rewardedLightningAdUnit": "g", "rewardedRevivalAdUnit": "r")";
    struct Case {
        std::string text;
        const char* where;
    };
    // Where a text has several faults, the path listed is the one that must be reported:
    // {"bannerAdUnit": ""} also lacks the other ids, and the bad banner entries come without the
    // required reward types. "T" fails because the thunder unit's type must contain "Thunder", and
    // "ThunderToo" fails because the lightning unit's must not.
    for (const Case& c :
         {Case{"{" + good + "}", "/localOutcome"},
          Case{"{" + good + R"(, "localOutcome": "maybe"})", "/localOutcome"},
          Case{"{" + good + R"(, "localOutcome": "player", "extra": 1})", "/extra"},
          Case{R"({"bannerAdUnit": ""})", "/bannerAdUnit"},
          Case{"{" + good + R"(, "localOutcome": "player"})", "/units/rewardedThunderAdUnit/rewardType"},
          Case{"{" + good +
                   R"(, "localOutcome": "player", "units": {"rewardedThunderAdUnit": {"rewardType": "T"}}})",
               "/units/rewardedThunderAdUnit/rewardType"},
          Case{
              "{" + good +
                  R"(, "localOutcome": "player", "units": {"rewardedThunderAdUnit": {"rewardType": "Thunder"},
                                "rewardedLightningAdUnit": {"rewardType": "ThunderToo"}}})",
              "/units/rewardedLightningAdUnit/rewardType"},
          Case{"{" + good + R"(, "localOutcome": "player", "units": {"bannerAdUnit": {"fillRate": 1.5}}})",
               "/units/bannerAdUnit/fillRate"},
          Case{"{" + good +
                   R"(, "localOutcome": "player", "units": {"bannerAdUnit": {"loadSeconds": "soon"}}})",
               "/units/bannerAdUnit/loadSeconds"},
          Case{"{" + good + R"(, "localOutcome": "player", "units": {"bannerAdUnit": {"speed": 1}}})",
               "/units/bannerAdUnit/speed"},
          Case{"{" + good + R"(, "localOutcome": "player", "units": {"topBanner": {}}})",
               "/units/topBanner"}}) {
        SCOPED_TRACE(c.text);
        try {
            AdUnits::Load(Write("kelm-ads-test.json", c.text));
            // Reached when Load accepts the text. ADD_FAILURE does not return, so the remaining
            // cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
}

TEST(ShopDataBase, TheShippedCatalogueLoadsAndABadOneIsAClearError) {
    RegisterFrontendComponents();  // the icons the catalogue names
    EXPECT_FALSE(ShopDataBase::Load(engine::AssetPath("shop/catalogue.json")).shopItems.empty());
    struct Case {
        const char* text;
        const char* where;
    };
    // The number in a path is the item's position in the array. The last text lacks shopItems as
    // well, but the error must name the unknown key.
    for (
        const Case& c :
        {Case{
             R"({"shopItems": [{"itemName": "A", "quantity": -1, "itemPrice": 5, "shopItemType": "Thunder"}]})",
             "/shopItems/0/quantity"},
         Case{R"({"shopItems": [{"itemName": "A", "quantity": 1, "itemPrice": 5, "shopItemType": "Wind"}]})",
              "/shopItems/0/shopItemType"},
         Case{
             R"({"shopItems": [{"itemName": "A", "quantity": 1, "itemPrice": 5, "shopItemType": "Thunder", "icon": "Nope"}]})",
             "/shopItems/0/icon"},
         Case{R"({"offers": []})", "/offers"}}) {
        SCOPED_TRACE(c.text);
        try {
            ShopDataBase::Load(Write("kelm-shop-test.json", c.text));
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace game
