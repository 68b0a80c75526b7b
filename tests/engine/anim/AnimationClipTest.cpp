/*
 * Checks a clip on its own, without a world or an animator: which events an interval of play time
 * passes, how play time maps into the clip, and what FromJson reads, bakes and refuses. The event
 * and time tests share the small clip that EventClip builds, while the JSON tests parse literal
 * documents or a shipped one. Tests that name TestLight call RegisterTestTypes first, because
 * property tracks are checked against the registered component types.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/AssetPath.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Threads.h"
#include "engine/math/Rotation.h"
#include "tests/engine/anim/AnimTestKit.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A one-second clip with events at 0, 0.25 and 0.9 s.
AnimationClip EventClip() {
    AnimationClip clip("events");
    clip.SetLength(1.0f);
    // The times go in unsorted, so the order Start, Early, Late that the tests see comes from the
    // clip.
    clip.AddEvent({0.9f, "Late", std::nullopt});
    clip.AddEvent({0.0f, "Start", std::nullopt});
    clip.AddEvent({0.25f, "Early", 1});
    return clip;
}

// The times are play time in seconds and are not wrapped to the clip's length: on this one-second
// clip 1.25 means 0.25 into the second pass. The interval takes in its end but leaves out its
// start unless includeFrom is set, so consecutive steps neither repeat nor lose an event on their
// shared edge.
struct CrossingCase {
    const char* name;
    bool loop;
    double from;
    double to;
    bool includeFrom;
    std::vector<std::string> expected;
};

class EventCrossing : public testing::TestWithParam<CrossingCase> {};

TEST_P(EventCrossing, FiresEachEventPlaybackPasses) {
    const CrossingCase& c = GetParam();
    const AnimationClip clip = EventClip();
    std::vector<const AnimationEvent*> out;
    clip.CollectEvents(c.from, c.to, c.includeFrom, c.loop, out);
    std::vector<std::string> names;
    for (const AnimationEvent* event : out) names.push_back(event->operation);
    EXPECT_EQ(names, c.expected) << c.name;
}

// In the long-frame case, 0.5 to 2.3 passes Late at 0.9, Start at 1.0 and Early at 1.25, then the
// same three at 1.9, 2.0 and 2.25; the next Late, at 2.9, is still ahead. Without looping there is
// no second pass, so 0.5 to 3.0 finds Late alone.
INSTANTIATE_TEST_SUITE_P(
    Clip, EventCrossing,
    testing::Values(
        CrossingCase{"the first step counts an event at 0", false, 0.0, 0.125, true, {"Start"}},
        CrossingCase{"later steps exclude the start of the interval", false, 0.25, 0.375, false, {}},
        CrossingCase{"an event at the end of the interval counts", false, 0.125, 0.25, false, {"Early"}},
        CrossingCase{"the wrap of a loop fires the next pass's start", true, 0.95, 1.05, false, {"Start"}},
        CrossingCase{"across the wrap, in time order", true, 0.875, 1.25, false, {"Late", "Start", "Early"}},
        CrossingCase{"a long frame fires every skipped pass",
                     true,
                     0.5,
                     2.3,
                     false,
                     {"Late", "Start", "Early", "Late", "Start", "Early"}},
        CrossingCase{"a clip that does not loop fires each event once", false, 0.5, 3.0, false, {"Late"}},
        CrossingCase{"past the end of a clip that does not loop nothing fires", false, 1.5, 2.5, false, {}}));

// Second shares the time 0.25 with Early and is added later, so it must land right behind it:
// Start, Early, Second, Late.
TEST(AnimationClip, EventsKeepTheirArgumentAndSameTimeOrder) {
    AnimationClip clip = EventClip();
    clip.AddEvent({0.25f, "Second", std::nullopt});
    ASSERT_EQ(clip.Events().size(), 4u);
    EXPECT_EQ(clip.Events()[1].operation, "Early");
    EXPECT_EQ(clip.Events()[1].argument, 1);
    EXPECT_EQ(clip.Events()[2].operation, "Second");
}

// 2.25 s on a one-second clip is a quarter into the third pass when looping; otherwise the time is
// held at the length, 1.0.
TEST(AnimationClip, SampleTimeWrapsALoopAndHoldsTheEndOtherwise) {
    const AnimationClip clip = EventClip();
    EXPECT_FLOAT_EQ(clip.SampleTime(2.25, true), 0.25f);
    EXPECT_FLOAT_EQ(clip.SampleTime(2.25, false), 1.0f);
}

TEST(AnimationClip, ReadsTracksKeysAndEventsFromJson) {
    // Without the registration FromJson would refuse the "properties" entry as an unknown
    // component type.
    test::RegisterTestTypes();
    const Json document = Json::parse(R"({
        "transforms": [{"path": "Body/ArmR", "tangents": "linear",
                        "position": [{"t": 0, "v": [0, 1, 0]}, {"t": 0.5, "v": [0, 2, 0]}],
                        "rotation": [{"t": 0, "v": [0, 0, 0], "in": [0, 0, 0], "out": [0, 0, 0]},
                                     {"t": 0.5, "v": [-90, 0, 0], "in": [0, 0, 0], "out": [0, 0, 0]}]}],
        "properties": [{"component": "TestLight", "field": "intensity", "keys": [{"t": 0, "v": 0}, {"t": 0.8, "v": 4}]}],
        "events": [{"t": 0.3, "operation": "Hit", "int": 1}, {"t": 0.6, "operation": "Ping"}]})");
    // The clip's name is the file name without its directory and without ".clip.json".
    auto clip = AnimationClip::FromJson(document, "assets/anim/Swing.clip.json");
    EXPECT_EQ(clip->Name(), "Swing");
    // The document gives no "length", so it is derived: 0.8 from the light's last key, which is
    // later than the arm's keys (0.5) and the last event (0.6).
    EXPECT_FLOAT_EQ(clip->Length(), 0.8f);  // the last key
    const TransformTrack& arm = clip->TransformTracks().at(0);
    EXPECT_EQ(arm.path, "Body/ArmR");
    EXPECT_NEAR(arm.PositionAt(0.25f).y, 1.5f, 1e-5f);  // linear tangents
    EXPECT_LT(AngleBetween(arm.RotationAt(0.5f), Euler(-90, 0, 0)), 0.01f);
    // Flat tangents ease in and out but still pass the middle at half time, so 0.25 of 0.5 s gives
    // half of the 90 degree turn.
    EXPECT_NEAR(AngleBetween(arm.RotationAt(0.25f), kQuatIdentity), 45.0f,
                0.01f);  // given flat tangents, midpoint
    const PropertyTrack& light = clip->PropertyTracks().at(0);
    EXPECT_EQ(light.path, "");
    EXPECT_NEAR(light.curve.Evaluate(0.4f), 2.0f,
                1e-5f);  // smooth by default: flat ends, half way at the midpoint
    ASSERT_EQ(clip->Events().size(), 2u);
    EXPECT_EQ(clip->Events()[0].argument, 1);
    EXPECT_FALSE(clip->Events()[1].argument.has_value());
}

// The rotation keys are baked off the reading thread where there are threads, and on it where
// there are none (the web page): a shipped clip gets the same keys either way, ready for its
// first user.
TEST(AnimationClip, AShippedClipBakesTheSameRotationKeysOnItsOwnThreadAndOnTheReadingOne) {
    const Json document = ContentLoader::ReadJson(AssetPath("anim/hero/Attack1.clip.json"));
    // The switch is global to the process, so it is set before each load and left on for the tests
    // that follow.
    SetThreadsAvailable(false);
    const auto alone = AnimationClip::FromJson(document, "Attack1.clip.json");
    SetThreadsAvailable(true);
    const auto threaded = AnimationClip::FromJson(document, "Attack1.clip.json");
    const std::vector<TransformTrack>& tracks = threaded->TransformTracks();
    ASSERT_EQ(tracks.size(), alone->TransformTracks().size());
    int rotations = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::vector<RotationKey>& keys = tracks[i].rotationKeys;
        const std::vector<RotationKey>& expected = alone->TransformTracks()[i].rotationKeys;
        // Baked keys exist exactly for the tracks that have a rotation; a track with only
        // positions has none.
        EXPECT_EQ(keys.empty(), !tracks[i].hasRotation) << tracks[i].path;
        ASSERT_EQ(keys.size(), expected.size()) << tracks[i].path;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // Compared exactly, not within a tolerance: the choice of thread must not change a
            // single bit of the result.
            EXPECT_EQ(keys[k].time, expected[k].time);
            EXPECT_EQ(keys[k].value, expected[k].value);
        }
        rotations += tracks[i].hasRotation ? 1 : 0;
    }
    // Without this the test would pass on a clip that has no rotation track, having compared
    // nothing.
    EXPECT_GT(rotations, 0);
}

// The path is a JSON pointer to the place that is blamed, empty for the document as a whole; the
// problem is a piece of text the message must contain.
struct BadClip {
    const char* json;
    const char* path;
    const char* problem;
};

class BadClips : public testing::TestWithParam<BadClip> {};

TEST_P(BadClips, NameTheFileAndThePlace) {
    test::RegisterTestTypes();
    const BadClip& c = GetParam();
    try {
        AnimationClip::FromJson(Json::parse(c.json), "bad.clip.json");
        FAIL() << "loaded " << c.json;
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "bad.clip.json");
        EXPECT_EQ(error.JsonPath(), c.path) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
    }
}

// The path names the narrowest place that explains the problem. Of two keys at 0.5 the second is
// blamed, while a key with "in" but no "out" is blamed as a whole. An event at 2 s in a clip of
// length 1 is reported at "/length", not at the event. A lone event at 0 leaves nothing to derive
// a length above 0 from, so the document itself is blamed.
INSTANTIATE_TEST_SUITE_P(
    Clip, BadClips,
    testing::Values(
        BadClip{R"({"lenght": 1})", "/lenght", "unknown key"},
        BadClip{
            R"({"transforms": [{"path": "A", "position": [{"t": 0.5, "v": [0,0,0]}, {"t": 0.5, "v": [1,0,0]}]}]})",
            "/transforms/0/position/1/t", "must rise"},
        BadClip{R"({"transforms": [{"path": "A", "rotation": [{"t": 0, "v": [0,0]}]}], "length": 1})",
                "/transforms/0/rotation/0/v", "array of 3"},
        BadClip{R"({"transforms": [{"path": "A"}], "length": 1})", "/transforms/0",
                "needs \"position\" or \"rotation\""},
        BadClip{
            R"({"properties": [{"component": "TestLight", "field": "intensity", "keys": [{"t": 1, "v": 0, "in": 1}]}]})",
            "/properties/0/keys/0", "both"},
        BadClip{
            R"({"properties": [{"component": "Lamp", "field": "intensity", "keys": [{"t": 1, "v": 0}]}]})",
            "/properties/0", "unknown component type \"Lamp\""},
        BadClip{
            R"({"properties": [{"component": "TestLight", "field": "count", "keys": [{"t": 1, "v": 0}]}]})",
            "/properties/0", "not a float"},
        BadClip{
            R"({"properties": [{"component": "TestLight", "field": "intensity", "keys": [{"t": 1, "v": 0}],
                    "tangents": "bezier"}]})",
            "/properties/0/tangents", "\"smooth\""},
        BadClip{R"({"events": [{"t": 2, "operation": "Hit"}], "length": 1})", "/length",
                "after the clip's length"},
        BadClip{R"({"events": [{"t": 0.5, "operation": "Hit", "int": 1.5}]})", "/events/0/int",
                "whole number"},
        BadClip{R"({"events": [{"t": 0, "operation": "Hit"}]})", "", "needs a \"length\""},
        BadClip{R"({"length": 0})", "/length", "above 0"}));

// A track built in code has no file or JSON path to report, so a bad one throws
// std::invalid_argument instead of ContentError. An empty curve is accepted; only the component
// type and its field are checked here.
TEST(AnimationClip, CodeBuiltPropertyTracksAreCheckedAgainstTheRegistry) {
    test::RegisterTestTypes();
    AnimationClip clip("light_fade");
    EXPECT_NO_THROW(clip.AddPropertyTrack({"", "TestLight", "intensity", {}}));
    EXPECT_THROW(clip.AddPropertyTrack({"", "TestLight", "count", {}}), std::invalid_argument);
    EXPECT_THROW(clip.AddPropertyTrack({"", "NoSuchType", "intensity", {}}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
