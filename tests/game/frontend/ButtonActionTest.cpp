/*
 * Tests how a ButtonAction ties a button to one action: calling an operation on the screen,
 * opening a link or loading a scene. The fixture builds a screen from JSON text, registers it as a
 * scene beside an empty "Other", loads it and ticks once, so each fixture test starts with the
 * buttons in place. Clicks then go straight to the UiButton components, and results are read from
 * the wave counter, the recorded links, the current scene and stderr. The last test needs no
 * screen: it loads malformed templates and checks where the error points.
 */
#include "game/frontend/ButtonAction.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/UiButton.h"
#include "game/content/GameSetup.h"

namespace game {
namespace {

// A screen with an operation of its own, as the menu and the shops have theirs.
class WavingScreen : public engine::BehaviourOf<WavingScreen> {
public:
    int waves = 0;
    void Wave() { ++waves; }
    // The string given here is what an action's "operation" value must match; "Dance" is left
    // undeclared on purpose.
    static void DeclareOperations(engine::OperationList::Builder<WavingScreen>& ops) {
        ops.Add("Wave", &WavingScreen::Wave);
    }
};

// The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
std::string Button(const char* name) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "UiRect"}, {"type": "UiButton"}]})";
}

// A screen of five buttons, each bound by a ButtonAction on the screen's root, and a scene "Other"
// to go to.
class ButtonActionTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    ButtonActionTest() {
        // Types are registered before the load below, because the JSON names them by string.
        RegisterContentTypes();
        engine::ComponentRegistry::Instance().Register<WavingScreen>("WavingScreen");
        world.GetService<engine::UrlOpener>().SetMode(engine::UrlOpener::Mode::Record);
        const std::string screen = R"({"objects": [{"name": "Screen", "components": [
            {"type": "WavingScreen"},
            {"type": "ButtonAction", "button": "Screen/Wave", "operation": "Wave"},
            {"type": "ButtonAction", "button": "Screen/Go", "scene": "Other"},
            {"type": "ButtonAction", "button": "Screen/Site", "link": "https://example.test/a?b=c"},
            {"type": "ButtonAction", "button": "Screen/Dance", "operation": "Dance"},
            {"type": "ButtonAction", "button": "Screen/Lost", "scene": "Nowhere"}], "children": [)" +
                                   Button("Wave") + "," + Button("Go") + "," + Button("Site") + "," +
                                   Button("Dance") + "," + Button("Lost") + "]}]}";
        // The loader captures the text by value, since the local string is gone once the
        // constructor returns.
        world.Scenes().Register({"Screen",
                                 [screen](engine::World& w) {
                                     engine::ContentLoader(w).LoadObjects(nlohmann::json::parse(screen),
                                                                          "screen.json");
                                 },
                                 {}});
        world.Scenes().Register({"Other", [](engine::World&) {}, {}});
        world.LoadNow("Screen");
        world.Tick(kStep);
    }
    // The name must be one of the screen's five children, as the lookup is dereferenced unchecked.
    bool Click(const char* button) {
        return world.Find(std::string("Screen/") + button)->GetComponent<engine::UiButton>()->Click();
    }

    engine::World world;
};

TEST_F(ButtonActionTest, AClickCallsTheScreensOperationOpensTheLinkOrLoadsTheScene) {
    ASSERT_TRUE(Click("Wave"));
    ASSERT_TRUE(Click("Wave"));
    EXPECT_EQ(world.Find("Screen")->GetComponent<WavingScreen>()->waves, 2);
    ASSERT_TRUE(Click("Site"));
    EXPECT_EQ(world.GetService<engine::UrlOpener>().Opened(),
              std::vector<std::string>{"https://example.test/a?b=c"})
        << "verbatim";
    EXPECT_EQ(world.CurrentScene(), "Screen");
    ASSERT_TRUE(Click("Go"));
    // The scene is read only after a tick, which gives the requested load a frame to happen.
    world.Tick(kStep);
    EXPECT_EQ(world.CurrentScene(), "Other");
}

TEST_F(ButtonActionTest, AnOperationNobodyDeclaresOrASceneTheBuildLacksIsSaidOnceAndDoesNothing) {
    ::testing::internal::CaptureStderr();
    // The second click on "Dance" must add no line, because the captured text is compared whole.
    Click("Dance");
    Click("Dance");
    Click("Lost");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "kelm: no behaviour of \"Screen\" declares the operation \"Dance\"\n"
              "kelm: the scene \"Nowhere\" is not part of this build\n");
    // Without this tick, a load wrongly queued by "Lost" could go unnoticed.
    world.Tick(kStep);
    EXPECT_EQ(world.CurrentScene(), "Screen");
    EXPECT_EQ(world.Find("Screen")->GetComponent<WavingScreen>()->waves, 0);
}

TEST(ButtonActionContent, AnActionDoesOneThingAndNamesIt) {
    RegisterContentTypes();
    engine::World world;
    // Two cases pair "scene" with another action and the third leaves it empty; in all three the
    // error must point at "scene".
    for (const char* action : {R"("operation": "Wave", "scene": "Other")",
                               R"("link": "https://a.test", "scene": "Other")", R"("scene": "")"}) {
        SCOPED_TRACE(action);
        const std::string text =
            std::string(R"({"templates": [{"name": "Screen", "components": [{"type": "ButtonAction", )") +
            action + "}]}]}";
        try {
            engine::ContentLoader(world).LoadTemplates(nlohmann::json::parse(text), "screen.json");
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& error) {
            // Only the file and path are matched, so the wording after them may change.
            EXPECT_NE(std::string(error.what()).find("screen.json: at /templates/0/components/0/scene: "),
                      std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace game
