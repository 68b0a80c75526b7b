/*
 * Checks how controller JSON becomes an AnimationController and how faulty JSON is refused. The
 * first test loads one document through the test kit and reads its parts back by index, so the
 * expected numbers follow the order of the JSON arrays. The second counts calls to the clip loader
 * that is handed to FromJson. A parameterised test then feeds in broken documents and compares the
 * file, JSON path and message of the ContentError thrown.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/core/ContentError.h"
#include "tests/engine/anim/AnimTestKit.h"

namespace engine {
namespace {

using Json = nlohmann::json;

TEST(AnimationController, ReadsParametersStatesHooksAndTransitions) {
    auto controller = test::Controller(R"({
        "parameters": [{"name": "Move", "type": "float", "default": 0.5}, {"name": "Lightning", "type": "bool", "default": true},
                       {"name": "Throw", "type": "trigger"}],
        "defaultState": "Run",
        "states": [{"name": "Idle", "loop": true},
                   {"name": "Run", "tag": "Moving", "speed": 1.5, "loop": true, "clip": {"length": 0.5}},
                   {"name": "Throw", "tag": "StandAttack", "clip": {"name": "ThrowClip", "length": 2},
                    "hooks": [{"type": "ReleaseHook", "timePoint": 0.75}, "LoggingHook"]}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Move", "greater": 0.1}], "blend": 0.25},
                        {"from": "*", "to": "Throw", "conditions": [{"parameter": "Throw"}, {"parameter": "Lightning", "is": false}],
                         "canReenter": true},
                        {"from": "Throw", "to": "Idle", "exitTime": 0.9}]})");
    ASSERT_EQ(controller->Parameters().size(), 3u);
    EXPECT_FLOAT_EQ(controller->Parameters()[0].defaultValue, 0.5f);
    // A bool default is kept in the same float field as the others, so true reads back as 1.0.
    EXPECT_FLOAT_EQ(controller->Parameters()[1].defaultValue, 1.0f);
    EXPECT_EQ(controller->DefaultState(), controller->FindState("Run"));

    const AnimatorStateDef& run = controller->States()[1];
    EXPECT_EQ(run.tag, "Moving");
    EXPECT_FLOAT_EQ(run.speed, 1.5f);
    EXPECT_EQ(controller->ClipOf(1)->Name(), "Run");  // an inline clip without a name takes the state's
    EXPECT_FLOAT_EQ(controller->LengthOf(0), 1.0f);   // no clip: one second
    EXPECT_FLOAT_EQ(controller->LengthOf(2), 2.0f);

    const AnimatorStateDef& throwState = controller->States()[2];
    ASSERT_EQ(throwState.hooks.size(), 2u);
    // The cast to a reference throws std::bad_cast if the hook has another type, so a wrong hook
    // fails the test instead of being read as a ReleaseHook.
    EXPECT_FLOAT_EQ(dynamic_cast<const test::ReleaseHook&>(*throwState.hooks[0]).timePoint, 0.75f);

    // Transitions are referred to by their index in Transitions(). The one from "*" stands second
    // in the JSON, so it is listed here as 1 and not under a state, while Idle's own list holds 0.
    EXPECT_EQ(controller->AnyStateTransitions(), std::vector<int>{1});
    EXPECT_EQ(controller->States()[0].transitions, std::vector<int>{0});
    const AnimatorTransitionDef& any = controller->Transitions()[1];
    EXPECT_TRUE(any.canReenter);
    ASSERT_EQ(any.conditions.size(), 2u);
    EXPECT_EQ(any.conditions[1].test, AnimatorConditionDef::Test::IsFalse);
    EXPECT_FLOAT_EQ(*controller->Transitions()[2].exitTime, 0.9f);
}

TEST(AnimationController, StatesThatNameOneClipFileShareIt) {
    test::RegisterTestTypes();
    int loads = 0;
    auto clip = std::make_shared<AnimationClip>("Shared");
    auto controller = AnimationController::FromJson(
        Json::parse(
            R"({"states": [{"name": "A", "clip": "x.clip.json"}, {"name": "B", "clip": "x.clip.json"}]})"),
        "c.json", [&](const std::string& reference) {
            // The loader counts its calls. Two states name the same reference, so a count of 1
            // shows that FromJson remembers the clip it got instead of asking again.
            ++loads;
            return reference == "x.clip.json" ? clip : nullptr;
        });
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(controller->ClipOf(0), controller->ClipOf(1));
}

// One faulty document with the place and a fragment of the message that its error must carry. The
// path is counted from the document root with array indices from zero, so "/states/1/name" is the
// name of the second state.
struct BadController {
    const char* json;
    const char* path;
    const char* problem;
};

class BadControllers : public testing::TestWithParam<BadController> {};

TEST_P(BadControllers, NameTheFileAndThePlace) {
    // The case with the misspelt "timepoint" needs ReleaseHook to be a known type; otherwise
    // loading would stop at the hook itself and not at its field.
    test::RegisterTestTypes();
    const BadController& c = GetParam();
    // A try block is used because three parts of the exception are examined. FAIL() leaves the
    // test at once when nothing is thrown, and an exception of another type passes the catch and
    // is reported by gtest.
    try {
        // This loader finds no clip for any reference, which is what the "Idle.clip.json" case
        // relies on.
        AnimationController::FromJson(Json::parse(c.json), "hero.controller.json",
                                      [](const std::string&) { return nullptr; });
        FAIL() << "loaded " << c.json;
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "hero.controller.json");
        EXPECT_EQ(error.JsonPath(), c.path) << error.what();
        // Only a fragment is searched for, so the wording around it can change without breaking
        // the case.
        EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
    }
}

// A macro and not a constant, because adjacent string literals are joined at compile time. It
// holds one member without the outer braces, so a case can put others before or after it: the
// "Walk" case becomes {"defaultState": "Walk", "states": [...]}.
#define STATES R"("states": [{"name": "Idle"}, {"name": "Run"}])"
// Each path points at the narrowest place to blame. A wrong value is reported at its key, such as
// "/states/0/speed", while something absent is reported at the object that lacks it, such as
// "/transitions/0" for a transition with neither conditions nor an exit time.
INSTANTIATE_TEST_SUITE_P(
    Controller, BadControllers,
    testing::Values(
        BadController{R"({"states": []})", "/states", "at least one state"},
        BadController{R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})", "/states/1/name",
                      "a second state"},
        BadController{R"({"states": [{"name": "Idle", "clip": "Idle.clip.json"}]})", "/states/0/clip",
                      "no clip"},
        BadController{R"({"states": [{"name": "Idle", "hooks": ["Nope"]}]})", "/states/0/hooks/0",
                      "no state hook"},
        BadController{R"({"states": [{"name": "Idle", "hooks": [{"type": "ReleaseHook", "timepoint": 1}]}]})",
                      "/states/0/hooks/0/timepoint", "no field"},
        BadController{R"({"states": [{"name": "Idle", "speed": -1}]})", "/states/0/speed", "0 or more"},
        BadController{R"({"states": [{"name": "Idle", "clip": {"events": [{"t": 1}]}}]})",
                      "/states/0/clip/events/0", "missing \"operation\""},
        BadController{R"({"defaultState": "Walk", )" STATES "}", "/defaultState", "no state named \"Walk\""},
        BadController{R"({"parameters": [{"name": "Go", "type": "int"}], )" STATES "}", "/parameters/0/type",
                      "\"float\""},
        BadController{R"({"parameters": [{"name": "Go", "type": "trigger", "default": true}], )" STATES "}",
                      "/parameters/0/default", "starts cleared"},
        BadController{R"({)" STATES R"(, "transitions": [{"from": "Idle", "to": "Walk", "exitTime": 1}]})",
                      "/transitions/0/to", "no state named"},
        BadController{
            R"({)" STATES
            R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Go"}]}]})",
            "/transitions/0/conditions/0/parameter", "no parameter"},
        BadController{
            R"({"parameters": [{"name": "Go", "type": "bool"}], )" STATES
            R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Go", "greater": 1}]}]})",
            "/transitions/0/conditions/0", "\"is\""},
        BadController{
            R"({"parameters": [{"name": "Go", "type": "trigger"}], )" STATES
            R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Go", "is": true}]}]})",
            "/transitions/0/conditions/0", "only \"parameter\""},
        BadController{R"({)" STATES R"(, "transitions": [{"from": "Idle", "to": "Run"}]})", "/transitions/0",
                      "conditions or an exit time"},
        BadController{
            R"({)" STATES
            R"(, "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1, "canReenter": true}]})",
            "/transitions/0/canReenter", "any state"},
        BadController{R"({)" STATES
                      R"(, "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1, "blend": -0.1}]})",
                      "/transitions/0/blend", "0 seconds or more"}));
#undef STATES

}  // namespace
}  // namespace engine
