#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "tests/engine/anim/AnimTestKit.h"

namespace engine {
namespace {

using test::Frames;

class ClipPlayerTest : public testing::Test {
protected:
    void SetUp() override { test::RegisterTestTypes(); }
    World world;
};

// The fade an effect light builds for itself: up from 0 to its intensity over the first half,
// back to 0 over the second, straight ramps (each key takes its ramps' slopes as tangents).
std::shared_ptr<AnimationClip> FadeClip(float intensity) {
    auto clip = std::make_shared<AnimationClip>("light_fade");
    const float slope = intensity / 0.5f;
    AnimationCurve curve(
        {{0.0f, 0.0f, slope, slope}, {0.5f, intensity, slope, -slope}, {1.0f, 0.0f, -slope, -slope}});
    clip->AddPropertyTrack({"", "TestLight", "intensity", curve});
    return clip;
}

TEST_F(ClipPlayerTest, ARunTimeClipFadesALightAndStopsPlayingAtItsEnd) {
    SceneObject& effect = world.CreateObject("Flash");
    auto& light = effect.AddComponent<test::TestLight>();
    light.intensity = 2.0f;
    auto& player = effect.AddComponent<ClipPlayer>();
    player.SetClip(FadeClip(light.intensity));
    EXPECT_FALSE(player.IsPlaying());
    // Switched off and on, the player starts its clip.
    effect.SetActive(false);
    effect.SetActive(true);
    EXPECT_TRUE(player.IsPlaying());

    struct Point {
        int frames;  // steps of 1/8 s since the start
        float intensity;
        bool playing;
    };
    int at = 0;
    for (const Point& p : {Point{2, 1.0f, true}, Point{4, 2.0f, true}, Point{6, 1.0f, true},
                           Point{7, 0.5f, true}, Point{8, 0.0f, false}, Point{10, 0.0f, false}}) {
        Frames(world, p.frames - at);
        at = p.frames;
        EXPECT_NEAR(light.intensity, p.intensity, 1e-5f) << "after " << p.frames << " steps";
        EXPECT_EQ(player.IsPlaying(), p.playing) << "after " << p.frames << " steps";
    }

    // Again from the start, as when the effect is shown once more.
    effect.SetActive(false);
    effect.SetActive(true);
    Frames(world, 2);
    EXPECT_NEAR(light.intensity, 1.0f, 1e-5f);
}

TEST_F(ClipPlayerTest, ALoopingClipFiresItsEventsOnItsOwnObjectUntilStopped) {
    SceneObject& object = world.CreateObject("Spinner");
    auto& recorder = object.AddComponent<test::Recorder>();
    auto clip = std::make_shared<AnimationClip>("spin");
    clip->SetLength(1.0f);
    clip->AddEvent({0.5f, "Hit", 1});
    auto& player = object.AddComponent<ClipPlayer>();
    player.loop = true;
    player.SetClip(clip);
    player.Play();
    Frames(world, 16);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Hit(1)", "Hit(1)"}));
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.Time(), 2.0);
    player.Stop();
    Frames(world, 8);
    EXPECT_EQ(recorder.calls.size(), 2u);
}

}  // namespace
}  // namespace engine
