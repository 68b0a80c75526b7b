/*
 * Tests particles, lines, trails and the following camera, in two ways. The drawn tests render a
 * frame and compare pixels; the simulated ones tick a world with fixed steps and read the
 * component's state, so no picture is involved. Time moves only through ticks or a direct call to
 * Simulate, which makes particle counts and ages predictable. ParticleTest supplies a stopped,
 * silent effect, and each of its tests switches on just what it needs.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/TrailRenderer.h"

namespace engine::testing {
namespace {

using EffectsTest = RenderTest;

// ---- drawn

TEST_F(EffectsTest, AnAdditiveParticleBrightensWhatIsBehindIt) {
    AddBox(Vec3(0, 0, 8), Vec4(0.6f, 0, 0, 1), Vec3(4.0f));
    const Vec4 before = Frame().At(kWidth / 2, kHeight / 2);
    auto& effect = world.CreateObject("Effect");
    effect.GetTransform().SetPosition(Vec3(0, 0, 4));
    auto& particles = effect.AddComponent<ParticleSystem>();
    particles.playOnAwake = false;
    particles.shape = EmitShape::Point;
    particles.startSpeed = 0.0f;
    particles.startSize = 1.0f;
    particles.startLifetime = 10.0f;
    particles.startColor = Vec4(0.3f, 0.5f, 0.0f, 1.0f);
    // Equal colours at both ends of life keep the particle's tint independent of its age.
    particles.colorAtDeath = particles.colorAtBirth;
    particles.material.mainTexture = TextureLibrary::Instance().Get("white");
    particles.Emit(1);
    // The particle stands at depth 4, in front of the box. Adding its colour to the box's gives
    // 0.6 + 0.3 = 0.9 red and 0 + 0.5 = 0.5 green.
    const Vec4 after = Frame().At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(before, Vec4(0.6f, 0, 0, 1)));
    EXPECT_TRUE(Near(after, Vec4(0.9f, 0.5f, 0, 1))) << "added on top, never darker";
}

TEST_F(EffectsTest, ALineRenderersTextureOffsetMovesItsPattern) {
    // Left half of the texture white, right half black, repeating.
    const std::uint8_t pixels[] = {255, 255, 255, 255, 0, 0, 0, 255};
    auto& object = world.CreateObject("Line");
    auto& line = object.AddComponent<LineRenderer>();
    line.SetPosition(0, Vec3(-2, 0, 5));
    line.SetPosition(1, Vec3(2, 0, 5));
    line.startWidth = line.endWidth = 1.0f;
    line.material.blend = BlendMode::Alpha;
    line.material.mainTexture =
        Texture::FromPixels(2, 1, pixels, TextureWrap::Repeat, TextureFilter::Nearest);
    const int left = kWidth / 2 - 20, right = kWidth / 2 + 20;
    Image image = Frame();
    EXPECT_TRUE(Near(image.At(left, kHeight / 2), Vec4(1, 1, 1, 1)));
    EXPECT_TRUE(Near(image.At(right, kHeight / 2), Vec4(0, 0, 0, 1)));
    line.material.SetTextureOffset(Vec2(0.5f, 0.0f));
    image = Frame();
    EXPECT_TRUE(Near(image.At(left, kHeight / 2), Vec4(0, 0, 0, 1))) << "half a texture width along: swapped";
    EXPECT_TRUE(Near(image.At(right, kHeight / 2), Vec4(1, 1, 1, 1)));
    line.material.SetTextureOffset(Vec2(0.0f, 0.0f));
    // Scaling by -1 turns a coordinate such as 0.25 in the white half into -0.25, which the
    // repeating wrap reads as 0.75, in the black half. Without the repeat the mirrored pattern
    // would not come out this way.
    line.material.SetTextureScale(Vec2(-1.0f, 1.0f));
    image = Frame();
    EXPECT_TRUE(Near(image.At(left, kHeight / 2), Vec4(0, 0, 0, 1))) << "a negative scale mirrors";
}

TEST_F(EffectsTest, ATrailDrawsBehindAMovingObjectAndItsPointsDieAfterItsTime) {
    auto& mover = world.CreateObject("Mover");
    auto& trail = mover.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.startWidth = trail.endWidth = 0.5f;
    trail.startColor = trail.endColor = Vec4(1, 0, 0, 1);
    for (int i = 0; i < 20; ++i) {
        mover.GetTransform().SetPosition(Vec3(-1.0f + 0.15f * static_cast<float>(i), 0, 5));
        world.Tick(0.01);
    }
    // Twenty ticks of 0.01 take 0.2 seconds, less than the trail's 0.5, so no point has expired
    // yet and the count equals the number of steps.
    EXPECT_EQ(trail.Points().size(), 20u) << "a point each step farther than minVertexDistance";
    EXPECT_GT(Frame().At(kWidth / 2 - 10, kHeight / 2).r, 0.9f) << "drawn where the object was";
    // Sixty ticks make 0.6 seconds, enough for the points laid down while moving to exceed their
    // 0.5 seconds.
    for (int i = 0; i < 60; ++i) world.Tick(0.01);
    EXPECT_EQ(trail.Points().size(), 1u) << "only the newest point outlives its time while standing still";
}

// ---- simulated

class ParticleTest : public ::testing::Test {
protected:
    // Gives an effect that is stopped, empty and emits nothing by itself. playOnAwake can only be
    // cleared after AddComponent has returned, which is too late to prevent the start, hence the
    // clearing stop. The long lifetime keeps particles from dying unless a test shortens it.
    ParticleSystem& Make() {
        auto& object = world.CreateObject("Effect");
        auto& p = object.AddComponent<ParticleSystem>();
        p.playOnAwake = false;
        p.Stop(true);  // it played on being added
        p.rateOverTime = 0.0f;
        p.startLifetime = 10.0f;
        p.looping = false;
        p.duration = 1.0f;
        return p;
    }
    // Adding 0.5 before the cast rounds to the nearest whole tick, so a product just below an
    // integer does not lose one: 0.25 seconds gives 15 ticks, 1.6 gives 96.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) world.Tick(1.0 / 60.0);
    }
    World world;
};

TEST_F(ParticleTest, BurstsAndRateEmitOverOneCycleAndANonLoopingEffectEndsWithItsLastParticle) {
    auto& p = Make();
    p.rateOverTime = 10.0f;
    // The later burst is listed first, so the expected counts hold only if the list need not be
    // sorted by time.
    p.bursts = {{0.5f, 3}, {0.0f, 5}};
    p.startLifetime = 1.5f;
    p.Play();
    Run(0.25);
    // A quarter second at 10 per second is 2.5, of which only the 2 whole particles exist so far.
    EXPECT_EQ(p.ParticleCount(), 5u + 2u) << "the burst at 0 and a quarter second of rate";
    Run(0.75);
    // One full cycle has passed: both bursts and 10 from the rate. The oldest particles are 1
    // second old, short of their 1.5, so none is gone.
    EXPECT_EQ(p.ParticleCount(), 5u + 3u + 10u);
    EXPECT_FALSE(p.IsEmitting());
    EXPECT_TRUE(p.IsPlaying()) << "its particles still live";
    // The youngest particles were born by the end of the cycle, so 1.6 more seconds outlast every
    // 1.5 second lifetime.
    Run(1.6);
    EXPECT_EQ(p.ParticleCount(), 0u);
    EXPECT_FALSE(p.IsPlaying());
}

TEST_F(ParticleTest, ALoopingEffectFiresItsBurstsEveryCycle) {
    auto& p = Make();
    p.looping = true;
    p.bursts = {{0.0f, 4}};
    p.Play();
    Run(2.5);
    // Cycles of 1 second begin at 0, 1 and 2 within the 2.5 seconds, so the burst of 4 fires three
    // times, and the 10 second lifetime keeps all 12 alive.
    EXPECT_EQ(p.ParticleCount(), 12u);
    EXPECT_TRUE(p.IsEmitting());
}

TEST_F(ParticleTest, StopEndsEmissionAndClearRemovesTheParticles) {
    auto& p = Make();
    p.rateOverTime = 60.0f;
    p.looping = true;
    p.Play();
    Run(0.5);
    const std::size_t alive = p.ParticleCount();
    p.Stop();
    Run(0.5);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.ParticleCount(), alive) << "no new ones, the old live on";
    EXPECT_TRUE(p.IsAlive());
    p.Stop(true);
    EXPECT_EQ(p.ParticleCount(), 0u);
    p.Play();
    EXPECT_TRUE(p.IsPlaying()) << "a stopped effect plays again";
}

TEST_F(ParticleTest, ATimeScaleOfZeroFreezesTheEffect) {
    auto& p = Make();
    p.looping = true;
    p.rateOverTime = 30.0f;
    p.startSpeed = 2.0f;
    p.Play();
    Run(0.5);
    const auto before = p.Particles();
    world.SetTimeScale(0.0f);
    // The ticks still happen, but scaled time stands still: no births, no movement, and the
    // effect's clock stays at the 0.5 seconds reached before.
    Run(0.5);
    ASSERT_EQ(p.ParticleCount(), before.size());
    EXPECT_EQ(p.Particles().front().position, before.front().position);
    EXPECT_FLOAT_EQ(p.Time(), 0.5f);
}

TEST_F(ParticleTest, SizeAndColourChangeOverLifeAndNewLifetimesApplyToNewParticles) {
    auto& p = Make();
    p.startLifetime = 1.0f;
    p.startSize = 2.0f;
    p.sizeAtBirth = 1.0f;
    p.sizeAtDeath = 0.0f;
    p.startColor = Vec4(1, 1, 1, 1);
    p.colorAtBirth = Vec4(1, 0, 0, 1);
    p.colorAtDeath = Vec4(0, 0, 1, 0);
    p.Emit(1);
    p.Simulate(0.5f);
    // Halfway through a 1 second life each value is the mean of its ends: size 2 * 0.5 = 1, and
    // red, blue and alpha 0.5. The particles are fetched anew after the next Emit, as adding one
    // may move the stored ones.
    const auto& particle = p.Particles().front();
    EXPECT_NEAR(particle.size, 1.0f, 1e-4f);
    EXPECT_NEAR(particle.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(particle.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(particle.color.a, 0.5f, 1e-4f);
    p.startLifetime = 0.3f;
    p.Emit(1);
    EXPECT_FLOAT_EQ(p.Particles().front().lifetime, 1.0f);
    EXPECT_FLOAT_EQ(p.Particles().back().lifetime, 0.3f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhereTheyWereBornAndLocalOnesMoveWithTheirObject) {
    // Each round makes its own effect, so the first space leaves nothing behind for the second.
    // The object moves by 5 along x after the birth; a world particle keeps (1, 2, 3), while a
    // local one, put through the object's transform, lands on (6, 2, 3).
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        auto& p = Make();
        p.simulationSpace = space;
        p.shape = EmitShape::Point;
        p.startSpeed = 0.0f;
        p.Owner().GetTransform().SetPosition(Vec3(1, 2, 3));
        p.Emit(1);
        p.Owner().GetTransform().SetPosition(Vec3(6, 2, 3));
        p.Simulate(0.1f);
        const Vec3 stored = p.Particles().front().position;
        if (space == SimulationSpace::World) {
            EXPECT_EQ(stored, Vec3(1, 2, 3));
        } else {
            EXPECT_EQ(p.Owner().GetTransform().TransformPoint(stored), Vec3(6, 2, 3));
        }
    }
}

TEST_F(ParticleTest, AnEffectThatPlaysOnAwakeStartsWhenActivatedAndDeactivatingClearsIt) {
    auto& object = world.CreateObject("Effect");
    // The object must be inactive before the component is added, or the effect would start at
    // once.
    object.SetActive(false);
    auto& p = object.AddComponent<ParticleSystem>();
    p.bursts = {{0.0f, 6}};
    EXPECT_FALSE(p.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(p.IsPlaying());
    Run(0.1);
    // The rate is left at its default and may add particles to the burst of 6, so only a lower
    // bound is checked.
    EXPECT_GE(p.ParticleCount(), 6u);
    object.SetActive(false);
    EXPECT_EQ(p.ParticleCount(), 0u);
    EXPECT_FALSE(p.IsPlaying());
}

TEST(EffectCopyTest, InstantiatedEffectsHaveTheirOwnMaterialAndNoneOfTheOriginalsState) {
    World world;
    auto& original = world.CreateObject("Chain");
    auto& line = original.AddComponent<LineRenderer>();
    line.material.SetTextureOffset(Vec2(0.25f, 0.5f));
    auto& trail = original.AddComponent<TrailRenderer>();
    // The tick gives the original's trail a point. Without it, the empty trail of the copy would
    // prove nothing.
    world.Tick(0.1);
    ASSERT_FALSE(trail.Points().empty());
    auto& copy = world.Instantiate(original);
    auto* copiedLine = copy.GetComponent<LineRenderer>();
    EXPECT_EQ(copiedLine->material.mainTextureOffset, Vec2(0.25f, 0.5f));
    copiedLine->material.SetTextureOffset(Vec2(0.75f, 0.0f));
    EXPECT_EQ(line.material.mainTextureOffset, Vec2(0.25f, 0.5f))
        << "moving the copy's texture leaves the original";
    EXPECT_TRUE(copy.GetComponent<TrailRenderer>()->Points().empty());
}

TEST(LineRendererTest, LocalPointsAreDrawnInTheObjectsAxes) {
    World world;
    auto& object = world.CreateObject("Line");
    object.GetTransform().SetPosition(Vec3(1, 0, 0));
    object.GetTransform().SetRotation(Euler(0, 90, 0));
    auto& line = object.AddComponent<LineRenderer>();
    line.useWorldSpace = false;
    // Index 1 can be set and index 2 throws, so the new line has two points. The local (0, 0, 2)
    // turns to (2, 0, 0) and, with the object at x = 1, ends at (3, 0, 0).
    line.SetPosition(1, Vec3(0, 0, 2));
    const auto points = line.WorldPositions();
    EXPECT_NEAR(glm::distance(points[1], Vec3(3, 0, 0)), 0.0f, 1e-5f) << "local +z turned to world +x";
    EXPECT_THROW(line.SetPosition(2, Vec3(0)), std::out_of_range);
}

TEST(CameraFollowTest, TheCameraCatchesUpWithItsTargetAndLooksAtIt) {
    World world;
    auto& hero = world.CreateObject("Hero");
    auto& cameraObject = world.CreateObject("Camera");
    auto& follow = cameraObject.AddComponent<CameraFollow>();
    follow.target = &hero.GetTransform();
    // The first tick puts the camera straight at the target plus offset; smoothing shows only once
    // the target moves afterwards.
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(cameraObject.GetTransform().Position(), follow.offset) << "starts in place";
    hero.GetTransform().SetPosition(Vec3(0, 0, 10));
    world.Tick(1.0 / 60.0);
    const float lag = glm::distance(cameraObject.GetTransform().Position(), Vec3(0, 0, 10) + follow.offset);
    EXPECT_GT(lag, 1.0f) << "smoothed, not snapped";
    // Two seconds of ticks let the camera settle before the close comparison.
    for (int i = 0; i < 120; ++i) world.Tick(1.0 / 60.0);
    EXPECT_LT(glm::distance(cameraObject.GetTransform().Position(), Vec3(0, 0, 10) + follow.offset), 0.01f);
    const Vec3 toLook =
        glm::normalize(Vec3(0, 0, 10) + follow.lookOffset - cameraObject.GetTransform().Position());
    // A dot product above 0.9999 between unit vectors allows an error of about 0.8 degrees.
    EXPECT_GT(glm::dot(cameraObject.GetTransform().Forward(), toLook), 0.9999f);
}

}  // namespace
}  // namespace engine::testing
