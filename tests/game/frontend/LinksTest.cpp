/*
 * Checks the links the game opens, from the settings text to the click on a button. The fixture
 * parses a fixed set of settings and puts the URL opener in its recording mode, so a test calls a
 * link function or clicks a button and then reads the opened addresses in order. One test pins the
 * text of the links; the menu and the end-of-battle shop are then compared with the functions that
 * build them. The other tests feed small good and bad texts to the readers of the settings, the
 * games catalogue and the scheme handler lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetPath.h"
#include "engine/core/ContentError.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/battle/GameControl.h"
#include "game/data/Constants.h"
#include "game/data/SchemeHandlers.h"
#include "game/frontend/GameDatabase.h"
#include "game/frontend/GameList.h"
#include "game/frontend/GamesItemUI.h"
#include "game/services/CrossScene.h"
#include "tests/game/frontend/FlowFixture.h"

namespace game {
namespace {

// The video link has a query of its own, "?x=1&y=2", so a test can see that it goes into other
// links unchanged: escaped, its "&" would read "%26".
const char* kLinks = R"({"microblogHost": "mb.example", "shareTweetId": "12345", "socialHost": "so.example",
  "shareVideoLink": "https://so.example/v/9/?x=1&y=2", "FBApId": "777", "storeWebPage": "https://store.example/app?id="})";

class LinksTest : public test::FlowFixture {
protected:
    LinksTest() {
        // The settings are replaced through a static call before a test body runs, so the expected
        // addresses do not depend on the shipped settings file.
        Constants::UseLinks(LinkSettings::Parse(kLinks, "links.json"));
        world.GetService<engine::UrlOpener>().SetMode(engine::UrlOpener::Mode::Record);
    }
    // The override is static and would outlive the fixture. Clearing it here also covers a test
    // that a failed ASSERT leaves early.
    ~LinksTest() override { engine::NetworkReachability::SetOverride(std::nullopt); }
    const std::vector<std::string>& Opened() { return world.GetService<engine::UrlOpener>().Opened(); }
};

TEST_F(LinksTest, EachLinkIsItsFixedPartsAndSettingsVerbatim) {
    Constants::reTweet();
    Constants::FBShare();
    Constants::FBMessengerShare();
    Constants::rateGame();
    // An ASSERT, because the indexing below would read past the end of a shorter list.
    ASSERT_EQ(Opened().size(), 4u);
    EXPECT_EQ(Opened()[0], "https://mb.example/intent/retweet?tweet_id=12345");
    // The video link stands unescaped in the middle, so its own "&y=2" runs straight into
    // "&redirect_uri".
    EXPECT_EQ(Opened()[1],
              "https://so.example/dialog/share?app_id=777&display=popup&href=https://so.example/v/9/?x=1&y=2"
              "&redirect_uri=https://so.example");
    EXPECT_EQ(Opened()[2], "fb-messenger://share/?link=https://so.example/v/9/?x=1&y=2&app_id=777");
    // The running build's own id; on this desktop, with no program for store links, the web page.
    EXPECT_EQ(Opened()[3], Constants::StoreLinkForThisDevice(engine::AppInfo::Identifier()));
    EXPECT_EQ(Constants::StorePageLink(engine::AppInfo::Identifier()),
              "market://details?id=" + std::string(engine::AppInfo::Identifier()));
}

TEST(SchemeHandlers, AStoreLinkNeedsAProgramRegisteredForItsScheme) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelm-handlers-test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path list = folder / "mimeapps.list";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // first lookup. Opening it this way also empties a list left by an earlier run.
    std::ofstream(list)
        << "[Default Applications]\nx-scheme-handler/https=browser.desktop\nx-scheme-handler/market=\n";
    // The missing file comes first: it has to be passed over and the search has to go on to the
    // next one.
    EXPECT_TRUE(HasSchemeHandler("https", {folder / "missing.list", list}));
    EXPECT_FALSE(HasSchemeHandler("market", {list})) << "an empty value names no program";
    // Added below the empty entry for the same scheme, so an entry that names no program must not
    // end the search for one that does.
    std::ofstream(list, std::ios::app) << "x-scheme-handler/market=store.desktop;\n";
    EXPECT_TRUE(HasSchemeHandler("market", {list}));
    std::filesystem::remove_all(folder);
}

TEST_F(LinksTest, TheMenusButtonsOpenTheLinks) {
    Open("Menu");
    for (const char* button :
         {"Menu/Links/Post", "Menu/Links/Share", "Menu/Links/Message", "Menu/Links/Rate"}) {
        ASSERT_TRUE(world.Find(button)->GetComponent<engine::UiButton>()->Click()) << button;
    }
    // The count covers the two links in the middle, whose addresses are not compared here.
    ASSERT_EQ(Opened().size(), 4u);
    EXPECT_EQ(Opened()[0], Constants::ReTweetLink());
    EXPECT_EQ(Opened()[3], Constants::StoreLinkForThisDevice(engine::AppInfo::Identifier()));
}

// The end-of-battle shop after a win, as the battle scene shows it: its four link buttons open
// the same links as the menu's (the rating button shows after a victory only).
TEST_F(LinksTest, TheShopsButtonsOpenTheLinks) {
    engine::NetworkReachability::SetOverride(false);  // no advertisement over the shop
    world.LoadNow(FirstScene());
    // The level is chosen before the battle scene loads, as the menu does it.
    CrossScene::Instance()->setLevelWillLoad(0);
    world.LoadNow("Level");
    world.Tick(kStep);
    GameControl& control = *GameControl::Instance();
    // Set by hand instead of playing to a victory, and before the shop is shown; without it the
    // last button of the table could not be clicked.
    control.gameWin = true;
    control.ShowShopUI();
    world.Tick(kStep);
    const struct {
        const char* button;
        std::string link;
    } buttons[] = {
        {"BattleUI/Shop/Panel/Post", Constants::ReTweetLink()},
        {"BattleUI/Shop/Panel/Share", Constants::FBShareLink()},
        {"BattleUI/Shop/Panel/Message", Constants::FBMessengerShareLink()},
        {"BattleUI/Shop/Panel/Rate", Constants::StoreLinkForThisDevice(engine::AppInfo::Identifier())},
    };
    // Each address is compared right after its click, so a wrong one is reported with its button.
    // The total after the loop shows that no click opened two.
    for (const auto& b : buttons) {
        ASSERT_TRUE(world.GetService<engine::UiSystem>().Click(b.button)) << b.button;
        ASSERT_FALSE(Opened().empty()) << b.button;
        EXPECT_EQ(Opened().back(), b.link) << b.button;
    }
    EXPECT_EQ(Opened().size(), 4u);
}

// Each text breaks one rule: a host with a path, a tweet id with a letter, a video link with
// another scheme or with a space, a missing key and an unknown key.
TEST(LinkSettings, AMalformedFileIsRefusedNamingTheKey) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {R"({"microblogHost": "mb.example/evil", "shareTweetId": "1", "socialHost": "s", "shareVideoLink": "https://s/v", "FBApId": "1"})",
         "/microblogHost"},
        {R"({"microblogHost": "m", "shareTweetId": "1a", "socialHost": "s", "shareVideoLink": "https://s/v", "FBApId": "1"})",
         "/shareTweetId"},
        {R"({"microblogHost": "m", "shareTweetId": "1", "socialHost": "s", "shareVideoLink": "javascript:x", "FBApId": "1"})",
         "/shareVideoLink"},
        {R"({"microblogHost": "m", "shareTweetId": "1", "socialHost": "s", "shareVideoLink": "https://s/v w", "FBApId": "1"})",
         "/shareVideoLink"},
        {R"({"microblogHost": "m", "shareTweetId": "1", "socialHost": "s", "shareVideoLink": "https://s/v"})",
         "/FBApId"},
        {R"({"microblogHost": "m", "shareTweetId": "1", "socialHost": "s", "shareVideoLink": "https://s/v", "FBApId": "1", "extra": 1})",
         "/extra"},
    };
    for (const auto& c : cases) {
        try {
            LinkSettings::Parse(c.text, "links.json");
            // Reached only when the text was accepted. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << c.text;
        } catch (const engine::ContentError& error) {
            // Looks for the key's path inside the message, so the rest of the wording is free to
            // change.
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
    // The shipped settings have to pass the same rules.
    EXPECT_NO_THROW(LinkSettings::Load(engine::AssetPath("settings/links.json")));
}

TEST(GameDatabase, AnEntryMustNameASpriteAndAnApplicationId) {
    EXPECT_TRUE(GameDatabase::Parse(R"({"gameItems": []})", "g.json").gameItems.empty());
    EXPECT_TRUE(GameDatabase::IsApplicationId("com.studio.game_2"));
    // Refused are an empty id, a single part, an empty part, a part that starts with a dash or a
    // digit, a space, and a whole link in place of an id.
    for (const char* id : {"", "com", "com..x", "-x.y", "com.x y", "1com.x", "market://x.y"}) {
        EXPECT_FALSE(GameDatabase::IsApplicationId(id)) << id;
    }
    // The first entry's fault is its sprite name and the second's is the absent playStoreId, so
    // each check is tried alone.
    EXPECT_THROW(
        GameDatabase::Parse(
            R"({"gameItems": [{"gameTitle": "A", "icon": "NoSuchSprite", "playStoreId": "a.b"}]})", "g.json"),
        engine::ContentError);
    EXPECT_THROW(GameDatabase::Parse(R"({"gameItems": [{"gameTitle": "A", "icon": "IconStar"}]})", "g.json"),
                 engine::ContentError);
}

TEST_F(LinksTest, TheMoreGamesListHasARowPerGameThatOpensItsStorePage) {
    Open("Menu");
    ASSERT_TRUE(world.Find("Menu/Links/MoreGames")->GetComponent<engine::UiButton>()->Click());
    world.Tick(kStep);
    world.Tick(kStep);
    GameList& list = *world.Find("Menu/MoreGames")->GetComponent<GameList>();
    const auto& rows = list.listRoot->Children();
    // The number of rows is compared with the catalogue itself, so adding a game needs no change
    // here. The check for an empty list keeps the access to the first row valid.
    ASSERT_EQ(rows.size(), list.gameDataBase->gameItems.size());
    ASSERT_FALSE(rows.empty());
    GamesItemUI& first = *rows[0]->Owner().GetComponent<GamesItemUI>();
    EXPECT_EQ(first.title->text, list.gameDataBase->gameItems[0].gameTitle);
    ASSERT_TRUE(first.button->Click());
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], Constants::StoreLinkForThisDevice(list.gameDataBase->gameItems[0].playStoreId));

    // An empty catalogue: an empty list.
    list.gameDataBase = std::make_shared<const GameDatabase>();
    // Populate() works from the catalogue set at the time of the call, so the empty one goes in
    // first. The children are counted a frame later, once the old rows have gone.
    list.Populate();
    world.Tick(kStep);
    EXPECT_TRUE(list.listRoot->Children().empty());
}

}  // namespace
}  // namespace game
