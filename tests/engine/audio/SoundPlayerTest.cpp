/*
 * Checks how SoundPlayer starts, holds, ends and logs its sounds, without a device and without
 * waiting. The fixture's World uses a RecordingBackend, which keeps the voices and a log of calls,
 * and time passes only when a test ticks the world in steps of 0.01 s. Each test drives a player,
 * lets Run move time on, then compares the player's own view (time, playing, one-shot count) with
 * the backend's voices, volumes or log.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "tests/engine/core/TemplateCopy.h"

namespace engine::testing {
namespace {

// A world on the recording backend, with clips of known lengths and a player on "Hero".
class SoundPlayerTest : public ::testing::Test {
protected:
    // At 1000 samples per second one sample lasts a millisecond, so 0.5 s becomes 500 samples and
    // the clip's length is exact.
    static std::shared_ptr<SoundClip> Clip(const char* name, double seconds) {
        return SoundClip::FromSamples(
            name, std::vector<float>(static_cast<std::size_t>(seconds * 1000.0), 0.5f), 1000);
    }
    // Adding 0.5 rounds to the nearest number of ticks. For 0.29 s the product is
    // 28.999999999999996, which a bare cast would cut to 28 ticks instead of 29.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100.0 + 0.5); ++i) world.Tick(0.01);
    }
    RecordingBackend& Recording() { return *world.GetService<Audio>().Recording(); }

    // Members are initialised in the order they are declared, and the player's initialiser uses
    // both the world and the music clip, so it has to stay below them.
    World world;
    std::shared_ptr<SoundClip> music = Clip("music", 2.0);
    std::shared_ptr<SoundClip> shot = Clip("shot", 0.5);
    SoundPlayer& player = [this]() -> SoundPlayer& {
        auto& p = world.CreateObject("Hero").AddComponent<SoundPlayer>();
        p.clip = music;
        return p;
    }();
};

TEST_F(SoundPlayerTest, OneShotsOverlapFreelyAndStopCutsThemWithTheClip) {
    player.Play();
    player.PlayOneShot(shot, 0.5f);
    Run(0.2);
    // The first shot lasts 0.5 s and is only 0.2 s in, so both sound together; with the clip that
    // makes three voices.
    player.PlayOneShot(shot, 0.5f);
    EXPECT_EQ(player.OneShotCount(), 2u);
    EXPECT_EQ(Recording().ActiveVoiceCount(), 3u);
    player.Stop();
    EXPECT_EQ(player.OneShotCount(), 0u);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(Recording().ActiveVoiceCount(), 0u);
    player.PlayOneShot(shot, 0.5f);
    EXPECT_EQ(player.OneShotCount(), 1u) << "a stopped player still plays one-shots";
}

TEST_F(SoundPlayerTest, AOneShotEndsAfterItsLengthInRealTimeEvenWhileTheGameIsPaused) {
    // With a time scale of 0 game time stands still, yet the 0.5 s shot is still there after 0.4 s
    // of ticks and gone after 0.6 s.
    world.SetTimeScale(0.0f);
    player.PlayOneShot(shot);
    Run(0.4);
    EXPECT_EQ(player.OneShotCount(), 1u);
    Run(0.2);
    EXPECT_EQ(player.OneShotCount(), 0u);
}

TEST_F(SoundPlayerTest, PauseHoldsTheClipAndTheOneShotsAndPlayResumesThem) {
    player.Play();
    player.PlayOneShot(shot);
    Run(0.3);
    player.Pause();
    EXPECT_TRUE(player.IsPaused());
    EXPECT_FALSE(player.IsPlaying());
    // One second is longer than what is left of the shot (0.2 s) and would have moved the clip
    // well past 0.3 s, so both checks below fail if the pause does not hold.
    Run(1.0);
    EXPECT_NEAR(player.Time(), 0.3, 1e-6);
    EXPECT_EQ(player.OneShotCount(), 1u) << "held, not ended";
    player.Play();
    Run(0.2);
    EXPECT_NEAR(player.Time(), 0.5, 1e-6) << "resumed where it stood";
    EXPECT_TRUE(player.IsPlaying());
    // What Play does depends on the state: a paused clip goes on from 0.3 s, a playing one goes
    // back to 0.
    player.Play();
    EXPECT_NEAR(player.Time(), 0.0, 1e-6) << "Play on a playing clip starts it again";
}

TEST_F(SoundPlayerTest, AClipEndsUnlessItLoops) {
    player.Play();
    Run(2.1);
    EXPECT_FALSE(player.IsPlaying());
    player.loop = true;
    player.Play();
    // The clip lasts 2 s, so 4.5 s is two full rounds and 0.5 s of the third, which is the time
    // the player reports.
    Run(4.5);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(player.Time(), 0.5, 1e-6);
}

TEST_F(SoundPlayerTest, APlayerPlaysOnAwakeWhenEnabledAndFallsSilentWhenDisabled) {
    auto& object = world.CreateObject("Music");
    // The object is switched off before the player is added, so the clip and the loop flag are in
    // place when switching it on starts the sound.
    object.SetActive(false);
    auto& p = object.AddComponent<SoundPlayer>();
    p.clip = music;
    p.loop = true;
    EXPECT_FALSE(p.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(p.IsPlaying());
    p.PlayOneShot(shot);
    object.SetActive(false);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.OneShotCount(), 0u);
}

TEST_F(SoundPlayerTest, TheRecordingLogsEveryCallWithGameTimeClipVolumeAndPlayerAndFillsTheReport) {
    player.volume = 0.8f;
    Run(0.5);
    player.PlayOneShot(shot, 0.25f);
    player.Pause();
    world.SetTimeScale(0.0f);
    Run(1.0);  // game time stands still
    player.Play();
    player.Stop();
    const auto log = world.GetService<Audio>().Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].op, "oneShot");
    EXPECT_EQ(log[0].clip, "shot");
    // The logged volume is the player's own times the shot's: 0.8 * 0.25 = 0.2.
    EXPECT_FLOAT_EQ(log[0].volume, 0.2f);
    EXPECT_EQ(log[0].player, "Hero");
    EXPECT_NEAR(log[0].time, 0.5, 1e-9);
    EXPECT_EQ(log[1].op, "pause");
    // Play after a pause is logged as a resume and not as a new play, and its time is still 0.5
    // because the second in between passed at time scale 0.
    EXPECT_EQ(log[2].op, "resume");
    EXPECT_NEAR(log[2].time, 0.5, 1e-9);
    EXPECT_EQ(log[3].op, "stop");
    EXPECT_EQ(log[3].clip, "music");
    nlohmann::json report = nlohmann::json::object();
    world.GetService<Report>().Fill(report);
    // JSON numbers compare exactly as doubles. A float 0.2 widened to double is about 0.200000003
    // and would not match, so the report has to hold the plain decimal.
    EXPECT_EQ(report["sounds"][0],
              (nlohmann::json{
                  {"t", 0.5}, {"op", "oneShot"}, {"clip", "shot"}, {"volume", 0.2}, {"player", "Hero"}}));
    EXPECT_THROW(player.PlayOneShot(nullptr), std::invalid_argument);
}

TEST_F(SoundPlayerTest, AnInstantiatedPlayerPlaysNothingOfTheOriginals) {
    player.Play();
    // The clip is shared with the copy but the voice is not; if the copy had taken over the voice,
    // its Stop would silence the original.
    auto& copy = world.Instantiate(player.Owner());
    auto* copied = copy.GetComponent<SoundPlayer>();
    EXPECT_EQ(copied->clip, music);
    copied->Stop();
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(SoundPlayerTest, ACategorysGainReachesItsVoicesAlreadySoundingAndTheNextOnes) {
    // Voice ids count up from 1 on the recording backend: the music, then the effect.
    player.music = true;
    player.volume = 0.6f;
    player.loop = true;
    player.Play();
    auto& effects = world.CreateObject("Sfx").AddComponent<SoundPlayer>();
    effects.PlayOneShot(music, 0.5f);
    Audio& audio = world.GetService<Audio>();
    audio.SetGain(SoundCategory::Music, 0.5f);
    // A voice's volume is its own times its category's gain: 0.6 * 0.5 = 0.3, then 0.8 * 0.5 = 0.4
    // after SetVolume, and 0.8 again at gain 1.
    EXPECT_FLOAT_EQ(Recording().Volume(1), 0.3f);
    EXPECT_FLOAT_EQ(Recording().Volume(2), 0.5f) << "the effects keep theirs";
    player.SetVolume(0.8f);
    EXPECT_FLOAT_EQ(Recording().Volume(1), 0.4f) << "a player's own volume stays under the gain";
    audio.SetGain(SoundCategory::Effects, 0.0f);
    EXPECT_FLOAT_EQ(Recording().Volume(2), 0.0f);
    // A gain of 0 does not keep a voice from starting: the shot gets id 3 and volume 0, so raising
    // the gain later can still be heard.
    effects.PlayOneShot(shot);
    EXPECT_FLOAT_EQ(Recording().Volume(3), 0.0f);
    audio.SetGain(SoundCategory::Music, 1.0f);
    EXPECT_FLOAT_EQ(Recording().Volume(1), 0.8f);
    // A gain change belongs to no single player, so its log entry carries the category's name in
    // that place.
    const SoundEvent logged = Recording().Log().back();
    EXPECT_EQ(logged.op, "gain");
    EXPECT_EQ(logged.player, "music");
}

TEST_F(SoundPlayerTest, ACopyKeepsEveryFieldAndNoneOfTheVoicesSounding) {
    RegisterAudioComponents();
    // These three values all differ from a new player's, so a field lost in copying would show.
    // With playOnAwake off the copy also has no reason to start a sound by itself.
    player.loop = true;
    player.playOnAwake = false;
    player.volume = 0.3f;
    player.Play();
    player.PlayOneShot(shot);
    player.Pause();
    const std::unique_ptr<SceneObject> made = world.CreateTemplate("Jukebox");
    SoundPlayer& stored = made->AddComponent<SoundPlayer>();
    stored.clip = shot;
    stored.loop = true;
    stored.volume = 0.7f;

    kelm_test::CopyKeepingFields(world, *made);
    const auto* copy = kelm_test::CopyKeepingFields(world, player.Owner()).GetComponent<SoundPlayer>();
    EXPECT_FALSE(copy->IsPaused()) << "the pause belongs to the original";
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_EQ(copy->OneShotCount(), 0u);
    // The held clip and the held one-shot make two; a voice started for a copy would raise the
    // count.
    EXPECT_EQ(Recording().ActiveVoiceCount(), 2u) << "the original's voices, held";
}

}  // namespace
}  // namespace engine::testing
