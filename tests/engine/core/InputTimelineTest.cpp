/*
 * Checks how a text timeline of input becomes events and when those events are delivered.
 * ParseTimelineText turns a JSON array into events ordered by time, or throws with a message that
 * names the faulty entry. A World's TimelinePlayer takes those events and passes them to its
 * handlers while the world ticks, so the playback tests record the frame count inside a handler
 * and compare it with the frame in which the event is due.
 */
#include <gtest/gtest.h>

#include "engine/core/InputTimeline.h"
#include "engine/core/World.h"

namespace engine {
namespace {

TEST(InputTimeline, ParsesEveryKindAndSortsByTime) {
    auto events = ParseTimelineText(R"([
        {"t": 1, "release": "<Keyboard>/w"},
        {"t": 0.5, "press": "<Keyboard>/w"},
        {"t": 2, "value": "<Gamepad>/leftStick", "x": 0, "y": 1},
        {"t": 3, "click": "Canvas/Shop/Play"},
        {"t": 4, "window": "hidden"}])",
                                    "in.json");
    // The release at 1 s stands before the press at 0.5 s in the text, so finding the press at
    // index 0 shows that the events are ordered by time and not by position.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, TimelineEvent::Kind::Press);
    EXPECT_EQ(events[1].kind, TimelineEvent::Kind::Release);
    EXPECT_EQ(events[2].kind, TimelineEvent::Kind::Value);
    EXPECT_FLOAT_EQ(events[2].y, 1.0f);
    EXPECT_EQ(events[3].path, "Canvas/Shop/Play");
    EXPECT_EQ(events[4].kind, TimelineEvent::Kind::Window);
    EXPECT_EQ(events[4].window, WindowChange::Hidden);
}

TEST(InputTimeline, MalformedTimelinesNameTheEntryAndTheProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c : {Case{"{", "malformed JSON"}, Case{"{}", "expected an array"},
                          Case{R"([{"press": "a"}])", "event 0: needs \"t\""},
                          Case{R"([{"t": 1}])", "event 0: needs exactly one of"},
                          Case{R"([{"t": 1, "press": "a", "release": "a"}])", "exactly one"},
                          Case{R"([{"t": 1, "press": "a"}, {"t": 2, "value": "s", "x": "left"}])",
                               "event 1: \"x\" must be a number"},
                          Case{R"([{"t": 1, "press": "a", "hold": 2}])", "unknown key \"hold\""},
                          Case{R"([{"t": 1, "window": "asleep"}])", "\"window\" is one of"}}) {
        try {
            ParseTimelineText(c.text, "in.json");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& error) {
            // Only a part of the message is compared, so the wording around it may change. Entries
            // count from zero: the bad "x" in the second entry is reported as event 1.
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
}

TEST(InputTimeline, ThePlayerDeliversEventsInTheFrameTheyAreDue) {
    World world;
    auto& player = world.GetService<TimelinePlayer>();
    player.SetEvents(
        ParseTimelineText(R"([{"t": 0.05, "press": "k"}, {"t": 0.1, "release": "k"}])", "in.json"));
    std::vector<std::pair<long, TimelineEvent::Kind>> seen;
    player.AddHandler([&](const TimelineEvent& e) { seen.emplace_back(world.GetTime().frameCount, e.kind); });
    // Ten frames cover about 0.167 s, past both events, so the size check also catches an event
    // delivered twice.
    for (int i = 0; i < 10; ++i) world.Tick(1.0 / 60.0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, 3);  // 3/60 s = 0.05 s
    EXPECT_EQ(seen[1].first, 6);
}

// A script must be able to press the key that ends a pause: a paused game's time stands still.
TEST(InputTimeline, EventsComeOnTimeWhileTheGameIsPaused) {
    World world;
    auto& player = world.GetService<TimelinePlayer>();
    player.SetEvents(ParseTimelineText(R"([{"t": 0.05, "press": "k"}])", "in.json"));
    long seenAt = -1;
    player.AddHandler([&](const TimelineEvent&) { seenAt = world.GetTime().frameCount; });
    world.SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) world.Tick(1.0 / 60.0);
    // Frames still count at time scale 0, so the press due at 0.05 s arrives in frame 3, just as
    // in an unpaused game.
    EXPECT_EQ(seenAt, 3);
    EXPECT_EQ(world.GetTime().gameTime, 0.0);
}

}  // namespace
}  // namespace engine
