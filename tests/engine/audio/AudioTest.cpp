#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/MixerBackend.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundKit.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"

namespace engine::testing {
namespace {

TEST(AudioTest, ClipsAreFoundByNameAndAnUnknownNameIsAClearError) {
    World world;
    auto& audio = world.GetService<Audio>();
    auto mine = SoundClip::FromSamples("mine", {0.1f, 0.2f});
    audio.AddClip(mine);
    EXPECT_EQ(audio.GetClip("mine"), mine);
    EXPECT_EQ(audio.FindClip("whoosh")->Name(), "whoosh") << "the kit's clips are made on demand";
    EXPECT_EQ(audio.FindClip("whoosh"), audio.FindClip("whoosh")) << "and only once";
    try {
        audio.GetClip("whosh");
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "unknown sound clip \"whosh\"");
    }
    EXPECT_THROW(SoundClip::FromSamples("empty", {}), std::invalid_argument);
}

TEST(AudioTest, PlayersLoadFromContentWithTheirClipsByName) {
    RegisterAudioComponents();
    World world;
    const auto document = nlohmann::json::parse(R"({"objects": [{"name": "Control", "components": [
        {"type": "SoundPlayer", "clip": "music", "loop": true, "playOnAwake": false, "volume": 0.4}]}]})");
    auto& control = *ContentLoader(world).LoadObjects(document, "level.json").front();
    const auto* player = control.GetComponent<SoundPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->clip->Name(), "music");
    EXPECT_TRUE(player->loop);
    EXPECT_FALSE(player->IsPlaying());
    const auto bad = nlohmann::json::parse(R"({"objects": [{"name": "X", "components": [{"type": "SoundPlayer", "clip": "muzak"}]}]})");
    try {
        ContentLoader(world).LoadObjects(bad, "level.json");
        FAIL();
    } catch (const ContentError& error) {
        EXPECT_STREQ(error.what(), "level.json: at /objects/0/components/0/clip: unknown sound clip \"muzak\"");
    }
}

// SDL's dummy audio driver: a real device for the mixer, silent, on any machine.
void UseSilentDevice() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

TEST(MixerBackendTest, VoicesStartPauseAndStopOnTheDevice) {
    UseSilentDevice();
    std::unique_ptr<MixerBackend> mixer;
    try {
        mixer = std::make_unique<MixerBackend>();
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << error.what();
    }
    auto clip = SoundClip::FromSamples("tone", std::vector<float>(44100, 0.25f));
    const VoiceId loop = mixer->Start(clip, 0.5f, true);
    const VoiceId once = mixer->Start(clip, 0.5f, false);
    ASSERT_NE(loop, 0u);
    ASSERT_NE(once, loop);
    EXPECT_TRUE(mixer->IsActive(loop));
    mixer->Pause(loop);
    EXPECT_TRUE(mixer->IsActive(loop)) << "paused is still active";
    mixer->Resume(loop);
    mixer->Stop(loop);
    EXPECT_FALSE(mixer->IsActive(loop));
    EXPECT_TRUE(mixer->IsActive(once));
    EXPECT_EQ(mixer->Start(nullptr, 1.0f, false), 0u);
}

TEST(AudioTest, OpeningTheDeviceEndsTheRecording) {
    UseSilentDevice();
    World world;
    auto& audio = world.GetService<Audio>();
    EXPECT_TRUE(audio.IsRecording());
    if (!audio.OpenDevice()) GTEST_SKIP() << "no sound device";
    EXPECT_FALSE(audio.IsRecording());
    EXPECT_TRUE(audio.Log().empty());
    auto& player = world.CreateObject("P").AddComponent<SoundPlayer>();
    player.PlayOneShot(audio.GetClip("click"));
    EXPECT_EQ(player.OneShotCount(), 1u);
}

}  // namespace
}  // namespace engine::testing
