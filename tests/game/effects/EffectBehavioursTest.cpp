/*
 * Builds small scenes around the game's visual effects, advances the world by hand at 60 ticks a
 * second and compares transforms, line and trail materials, light curves and colours with values
 * worked out beforehand. The helpers create an object inside a build scope, so that its fields are
 * set before its components start up; a test then reads the outcome through the returned
 * reference. Three tests set the time scale to 0 and tick on, which shows that those effects run
 * on game time. The current settings lie outside the world, so the test that changes them puts the
 * defaults back.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TrailRenderer.h"
#include "game/effects/EffectLightsFade.h"
#include "game/effects/LightingMove.h"
#include "game/effects/LineRenderContrl.h"
#include "game/effects/humanMissileTail.h"

namespace game {
namespace {

class EffectBehavioursTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;
    void SetUp() override {
        engine::RegisterRenderComponents();
        engine::RegisterAnimComponents();
    }
    void Step(double seconds) {
        // Rounds to the nearest whole tick: Step(0.5) makes 30 and Step(kStep) makes 1. Without
        // the added 0.5 a quotient such as 29.999 would be cut to 29.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) world.Tick(kStep);
    }
    // A line object at `at` with its controller configured by `setup` before creation.
    template <class Setup>
    LineRenderContrl& Line(const engine::Vec3& at, Setup setup) {
        // The scope is still open while setup runs and closes on return, so the caller gets a line
        // that was created with its final values.
        engine::World::BuildScope scope(world);
        engine::SceneObject& object = world.CreateObject("Line");
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::LineRenderer>();
        LineRenderContrl& line = object.AddComponent<LineRenderContrl>();
        setup(line);
        return line;
    }
    // A light of intensity 2 whose fade is configured before creation.
    EffectLightsFade& FadingLight(float total, float in, float out, bool ownPlayer = false) {
        engine::World::BuildScope scope(world);
        engine::SceneObject& object = world.CreateObject("Flash");
        object.AddComponent<engine::Light>().intensity = 2.0f;
        if (ownPlayer) object.AddComponent<engine::ClipPlayer>();
        EffectLightsFade& fade = object.AddComponent<EffectLightsFade>();
        fade.totalTime = total;
        fade.fadeInTime = in;
        fade.fadeOutTime = out;
        return fade;
    }

    // gtest builds a new fixture for each test, so objects left in this world do not reach the
    // next test.
    engine::World world;
};

TEST_F(EffectBehavioursTest, ABoltCoversMostOfItsWayInASecondAndStandsStillInAPause) {
    engine::SceneObject& bolt = world.CreateObject("Bolt");
    bolt.AddComponent<LightingMove>();
    Step(kStep);
    // With the tick above this makes 1 + 59 = 60 ticks, one second, after which z must be 4.975
    // give or take 0.01.
    Step(1.0 - kStep);
    EXPECT_NEAR(bolt.GetTransform().Position().z, 5.0f * 0.995f, 0.01f);
    const engine::Vec3 at = bolt.GetTransform().Position();
    world.SetTimeScale(0.0f);
    Step(0.5);
    EXPECT_EQ(bolt.GetTransform().Position(), at);
}

TEST_F(EffectBehavioursTest, AMissileTrailScrollsWithGameTime) {
    engine::SceneObject& missile = world.CreateObject("Missile");
    auto& tail = missile.AddComponent<humanMissileTail>();
    // Set by hand before the first tick, since the trail does not exist yet when the tail
    // component is added.
    tail.tail = engine::Ref<engine::TrailRenderer>(missile.AddComponent<engine::TrailRenderer>());
    Step(2.0);
    const float x = tail.tail->material.mainTextureOffset.x;
    // After 120 ticks the game time is 2 s, so the offset is about 1.0. The narrow tolerance
    // leaves little room for rounding errors that a sum over the ticks would gather.
    EXPECT_NEAR(x, static_cast<float>(world.GetTime().gameTime) * 0.5f, 1e-5f) << "absolute, not summed";
    world.SetTimeScale(0.0f);
    Step(0.5);
    EXPECT_EQ(tail.tail->material.mainTextureOffset.x, x);
}

TEST_F(EffectBehavioursTest, TheLineRunsToItsTargetInItsOwnAxes) {
    engine::SceneObject& target = world.CreateObject("Target");
    target.GetTransform().SetPosition({3.0f, 1.0f, 4.0f});
    LineRenderContrl& line = Line({1.0f, 0.0f, 0.0f}, [&](LineRenderContrl& l) {
        l.Target = engine::Ref<engine::Transform>(target.GetTransform());
        l.TargetOffset = {0.0f, 0.5f, 0.0f};
    });
    Step(kStep);
    EXPECT_FALSE(line.lineRer->useWorldSpace);
    EXPECT_EQ(line.lineRer->GetPosition(0), engine::kVecZero);
    // Point 1 is relative to the line's own position: target (3, 1, 4) plus offset (0, 0.5, 0)
    // less (1, 0, 0) gives (2, 1.5, 4).
    EXPECT_NEAR(glm::length(line.lineRer->GetPosition(1) - engine::Vec3{2.0f, 1.5f, 4.0f}), 0.0f, 1e-5f);
    EXPECT_EQ(line.lineRerTarget->Owner().Name(), "lineRerTarget");
}

TEST_F(EffectBehavioursTest, TheLineTextureScrollsAndStepsThroughTheSheetRowsInOrder) {
    LineRenderContrl& line = Line(engine::kVecZero, [](LineRenderContrl& l) {
        l.TexSheetCount = 4;
        l.TexSheetTotalTime = 1.0f;
        l.TexMoverTotalTime = 0.5f;
    });
    const engine::Material& mat = line.lineRer->material;
    EXPECT_EQ(mat.mainTextureScale, (engine::Vec2{-1.0f, 0.25f}));
    std::vector<float> rows;
    float widest = 0.0f;
    // Four rows share the 1 s sheet time, so a row lasts 0.25 s, about 15 ticks. The seven values
    // compared below need six changes, about 1.5 s, and 150 ticks give 2.5 s. A value is stored
    // only when it differs from the last one, so rows holds the order and not the timing.
    for (int i = 0; i < 150; ++i) {
        world.Tick(kStep);
        widest = std::max(widest, mat.mainTextureOffset.x);
        if (rows.empty() || rows.back() != mat.mainTextureOffset.y) rows.push_back(mat.mainTextureOffset.y);
    }
    // Drops the later rows. A run with too few would be padded with zeros and fail against the
    // closing 0.5. Offset 0 appears only at the start: after 1.0 comes 0.25.
    rows.resize(7);
    EXPECT_EQ(rows, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f}));
    // One tick moves the texture (1/60) / 0.5 = 0.033 of a width. Two ticks are allowed, since no
    // tick need land exactly on the turn.
    EXPECT_NEAR(widest, 1.0f, kStep * 2.0f / 0.5f) << "one whole width per period, then back to 0";
    world.SetTimeScale(0.0f);
    const engine::Vec2 held = mat.mainTextureOffset;
    Step(0.5);
    EXPECT_EQ(mat.mainTextureOffset, held);
}

TEST_F(EffectBehavioursTest, ALongLineRetilesAtTheNextSheetStep) {
    struct Case {
        float length;
        float tiling;
    };
    for (const Case& c : {Case{10.0f, -2.0f}, Case{3.0f, -1.0f}}) {
        engine::SceneObject& target = world.CreateObject("Target");
        target.GetTransform().SetPosition({0.0f, 0.0f, c.length});
        LineRenderContrl& line = Line(engine::kVecZero, [&](LineRenderContrl& l) {
            l.Target = engine::Ref<engine::Transform>(target.GetTransform());
            l.TexAutoDistanceDiv = true;
            l.TexSheetTotalTime = 0.2f;
        });
        Step(kStep);
        EXPECT_EQ(line.lineRer->material.mainTextureScale.x, -1.0f) << "not before the sheet steps";
        // Longer than the whole 0.2 s sheet time, so the sheet has stepped at least once by now.
        Step(0.3);
        EXPECT_EQ(line.lineRer->material.mainTextureScale.x, c.tiling) << c.length;
    }
}

TEST_F(EffectBehavioursTest, TheLightFadesAlongItsRampsAndSwitchesOffAtTheEnd) {
    struct Case {
        float in, out;
        std::vector<std::pair<float, float>> samples;  // time, intensity
        std::size_t keys;
    };
    // All with a total of 1 s and a peak of 2. Ramps of 0.5 and 0.5 meet in the middle, giving
    // keys at 0, 0.5 and 1. Ramps of 0.6 and 0.6 do not fit, so the light starts at full and falls
    // from 0.4, reaching 1 at 0.7. Ramps of 0.3 and 0.3 leave a level stretch from 0.3 to 0.7,
    // hence four keys.
    const Case cases[] = {
        {0.5f, 0.5f, {{0.25f, 1.0f}, {0.5f, 2.0f}, {0.75f, 1.0f}}, 3},
        {0.6f, 0.6f, {{0.2f, 2.0f}, {0.4f, 2.0f}, {0.7f, 1.0f}}, 2},  // the fade-in is dropped
        {0.3f, 0.3f, {{0.15f, 1.0f}, {0.3f, 2.0f}, {0.7f, 2.0f}, {0.85f, 1.0f}}, 4},
    };
    for (const Case& c : cases) {
        EffectLightsFade& fade = FadingLight(1.0f, c.in, c.out);
        const auto* player = fade.Owner().GetComponent<engine::ClipPlayer>();
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(player->Clip()->Name(), "light_fade");
        // Read before any tick: the fade has its clip ready as soon as it is created.
        const engine::AnimationCurve& curve = player->Clip()->PropertyTracks().at(0).curve;
        EXPECT_EQ(curve.Keys().size(), c.keys) << c.in;
        for (const auto& [t, value] : c.samples)
            EXPECT_NEAR(curve.Evaluate(t), value, 1e-4f) << c.in << " at " << t;
        Step(0.5);
        EXPECT_TRUE(fade.dynamicLight->Enabled());
        // 0.5 + 0.6 = 1.1 s, just past the clip's 1 s.
        Step(0.6);
        EXPECT_FALSE(fade.dynamicLight->Enabled()) << "off once the clip has played";
        world.Destroy(fade.Owner());
    }
}

TEST_F(EffectBehavioursTest, ReducedFlashingDimsTheLightsAndTheBoltsAndFollowsAChange) {
    auto flashing = [](bool reduced) {
        engine::Settings settings = engine::Settings::Defaults();
        settings.preferences.reducedFlashing = reduced;
        engine::Settings::SetCurrent(settings);
    };
    // With both ramps at 0.5 of a 1 s total, the curve's highest point lies at 0.5.
    auto peak = [](const EffectLightsFade& fade) {
        const auto* player = fade.Owner().GetComponent<engine::ClipPlayer>();
        return player->Clip()->PropertyTracks().at(0).curve.Evaluate(0.5f);
    };
    flashing(true);
    EffectLightsFade& fade = FadingLight(1.0f, 0.5f, 0.5f);
    EXPECT_NEAR(peak(fade), 0.6f, 1e-4f) << "dimmedTo (0.3 unless content says) of the content's 2";
    // Built in a lambda called on the spot, so that the scope has closed, and the dimmer has done
    // its work, before the colour is read.
    engine::SceneObject& bolt = [this]() -> engine::SceneObject& {
        engine::World::BuildScope scope(world);
        engine::SceneObject& object = world.CreateObject("Bolt");
        object.AddComponent<engine::LineRenderer>().startColor = {1.0f, 0.8f, 0.6f, 1.0f};
        object.AddComponent<FlashDimmer>().dimmedTo = 0.5f;
        return object;
    }();
    // Alpha is halved along with the colour.
    EXPECT_EQ(bolt.GetComponent<engine::LineRenderer>()->startColor, engine::Vec4(0.5f, 0.4f, 0.3f, 0.5f));
    // Taken out again after the player turned it off, both are as content made them.
    flashing(false);
    // Turning an object off and on is enough for both effects to take up the new setting; no tick
    // runs. The values must return to the content's own, not to a scaled copy of the dimmed ones.
    for (engine::SceneObject* effect : {&fade.Owner(), &bolt}) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
    EXPECT_NEAR(peak(fade), 2.0f, 1e-4f);
    EXPECT_EQ(bolt.GetComponent<engine::LineRenderer>()->startColor, engine::Vec4(1.0f, 0.8f, 0.6f, 1.0f));
    // Reached even when a check above fails, since EXPECT does not leave the test; the current
    // settings outlive this world.
    engine::Settings::SetCurrent(engine::Settings::Defaults());
}

TEST_F(EffectBehavioursTest, AnObjectWithItsOwnClipPlayerKeepsIt) {
    EffectLightsFade& fade = FadingLight(1.0f, 0.0f, 1.0f, true);
    EXPECT_EQ(fade.Owner().GetComponents<engine::ClipPlayer>().size(), 1u);
    EXPECT_EQ(fade.Owner().GetComponent<engine::ClipPlayer>()->Clip(), nullptr);
    // Two ticks, far short of the 1 s total, so it is the idle player and not the elapsed time
    // that puts the light out.
    Step(kStep * 2);
    EXPECT_FALSE(fade.dynamicLight->Enabled()) << "its player is not playing";
}

}  // namespace
}  // namespace game
