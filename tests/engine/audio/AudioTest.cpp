#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/MixerBackend.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"

namespace engine::testing {
namespace {

// The path is pasted together from adjacent string literals, so the build has to define
// KELM_SOURCE_DIR as a quoted string.
const std::filesystem::path kFixtures = KELM_SOURCE_DIR "/tests/fixtures/audio";

TEST(AudioTest, ClipsAreFoundAddedFirstThenAsFilesOfTheClipFolderReadOnce) {
    World world;
    auto& audio = world.GetService<Audio>();
    audio.SetClipFolder(kFixtures);
    const auto ramp = audio.FindClip("ramp");
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->Name(), "ramp");
    EXPECT_EQ(ramp->SampleRate(), 8000);
    ASSERT_EQ(ramp->FrameCount(), 80u);
    // The last sample is 79 * 400 = 31600, still under the 16-bit limit of 32767, so no clamping
    // hides a wrong scale. As a float it is 31600 / 32768, about 0.964.
    EXPECT_EQ(ramp->Samples()[79], 79 * 400) << "a 16-bit file's samples as they stand";
    EXPECT_NEAR(ramp->Sample(79), 79.0f * 400.0f / 32768.0f, 1e-6f) << "16-bit samples as -1..1";
    EXPECT_EQ(audio.FindClip("ramp"), ramp) << "read once";
    const auto stereo = audio.GetClip("stereo");
    ASSERT_EQ(stereo->FrameCount(), 40u);
    // One step of an 8-bit sample is 1/128, about 0.008, which is why the tolerance here is 0.01
    // and not the 1e-6 used for 16-bit data.
    EXPECT_NEAR(stereo->Sample(0), 0.375f, 0.01f) << "8-bit stereo mixed down to one channel";

    // This clip has the name of one already read from the folder, so the lookup has to prefer it
    // even over a file clip that is cached.
    auto mine = SoundClip::FromSamples("ramp", {0.1f, 0.2f});
    audio.AddClip(mine);
    EXPECT_EQ(audio.GetClip("ramp"), mine) << "an added clip replaces the file's";
    // This path leads back to the existing ramp.wav, so the null shows that the name itself is
    // refused, not that the file is missing.
    EXPECT_EQ(audio.FindClip("../audio/ramp"), nullptr) << "only plain names are files";
    EXPECT_EQ(audio.FindClip("whosh"), nullptr);
    // For an unknown name FindClip returns null, while GetClip throws and names the file it looked
    // for.
    try {
        audio.GetClip("whosh");
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(error.what(),
                  "unknown sound clip \"whosh\" (no " + (kFixtures / "whosh.wav").string() + ")");
    }
    EXPECT_THROW(SoundClip::FromSamples("empty", {}), std::invalid_argument);
    // The scale is 32768: 0.5 gives 16384 and -1.0 gives -32768 exactly, but 1.0 would give 32768,
    // one more than 16 bits hold, so it becomes 32767. Values beyond -1..1 end at the same limits.
    EXPECT_EQ(SoundClip::FromSamples("edges", {0.5f, -1.0f, 1.0f, -2.0f, 2.0f})->Samples(),
              (std::vector<std::int16_t>{16384, -32768, 32767, -32768, 32767}))
        << "floats kept as 16 bits, clamped";
}

TEST(ClipCacheTest, AClipReadOffTheMainThreadIsTheOneTheWorldThenFinds) {
    World world;
    auto& audio = world.GetService<Audio>();
    audio.SetClipFolder(kFixtures);
    std::shared_ptr<ClipCache> clips = audio.Clips();
    std::shared_ptr<const SoundClip> ahead;
    // The join comes before anything reads the result, so the write to it needs no lock. The
    // thread works on the shared cache and does not touch the World.
    std::thread([&] { ahead = clips->Find("ramp"); }).join();
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(audio.FindClip("ramp"), ahead) << "not read a second time";
}

TEST(ClipCacheTest, ThreadsReadingOneFileAtOnceAllGetTheSameClip) {
    ClipCache clips(kFixtures);
    // The vector has its full size before a thread starts and each thread writes its own element,
    // so the results need no lock. The index is captured by value because the loop goes on
    // changing it.
    std::vector<std::shared_ptr<const SoundClip>> found(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < found.size(); ++i)
        threads.emplace_back([&, i] { found[i] = clips.Find("stereo"); });
    for (std::thread& thread : threads) thread.join();
    ASSERT_NE(found[0], nullptr);
    for (const auto& clip : found) EXPECT_EQ(clip, found[0]);
    EXPECT_EQ(clips.Find("stereo"), found[0]);
}

TEST(AudioTest, AClipFileThatCannotBeReadPlaysSilentWithOneNoticeNamingIt) {
    for (const char* name : {"text", "cut", "empty"}) {
        World world;
        auto& audio = world.GetService<Audio>();
        audio.SetClipFolder(kFixtures);
        ::testing::internal::CaptureStderr();
        const auto clip = audio.FindClip(name);
        // The second lookup would print a second notice if the failure were not remembered.
        audio.FindClip(name);
        // The file is read at the clip's first use, once.
        const float peak = clip == nullptr ? -1.0f : clip->Peak();
        const double length = clip == nullptr ? 0.0 : clip->Length();
        // The capture ends before the first ASSERT, which returns from the test on failure and
        // would leave stderr captured. That is also why the peak and the length are taken above
        // with a check for null.
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(peak, 0.0f) << name;
        EXPECT_GT(length, 0.0) << name;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // notice begins with the program's name and the file's path. Counting line ends below then
        // shows there is just one notice.
        EXPECT_EQ(said.rfind("kelm: " + (kFixtures / (std::string(name) + ".wav")).string() + ": ", 0), 0u)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST(AudioTest, PlayersLoadFromContentWithTheirClipsByName) {
    // Registration comes before the load because the loader finds "SoundPlayer" by its registered
    // name. The clip is added first too, as clip names are looked up during the load.
    RegisterAudioComponents();
    World world;
    world.GetService<Audio>().SetClipFolder(kFixtures);
    world.GetService<Audio>().AddClip(SoundClip::FromSamples("music", {0.5f}));
    const auto document = nlohmann::json::parse(R"({"objects": [{"name": "Control", "components": [
        {"type": "SoundPlayer", "clip": "music", "loop": true, "playOnAwake": false, "volume": 0.4}]}]})");
    auto& control = *ContentLoader(world).LoadObjects(document, "level.json").front();
    const auto* player = control.GetComponent<SoundPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->clip->Name(), "music");
    EXPECT_TRUE(player->loop);
    EXPECT_FALSE(player->IsPlaying());
    const auto bad = nlohmann::json::parse(
        R"({"objects": [{"name": "X", "components": [{"type": "SoundPlayer", "clip": "muzak"}]}]})");
    // A clip name that is not found fails the load itself, and the lookup's own message is kept
    // behind the file and the place in it.
    try {
        ContentLoader(world).LoadObjects(bad, "level.json");
        FAIL();
    } catch (const ContentError& error) {
        EXPECT_EQ(error.what(),
                  "level.json: at /objects/0/components/0/clip: unknown sound clip \"muzak\" (no " +
                      (kFixtures / "muzak.wav").string() + ")");
    }
}

// SDL's dummy audio driver: a real device for the mixer, silent, on any machine.
void UseSilentDevice() {
    // The last argument replaces a value already set, such as one left by another test. SDL reads
    // the variable when its audio starts, so this has to run before a MixerBackend is made.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(MixerBackendTest, VoicesStartPauseAndStopOnTheDevice) {
    UseSilentDevice();
    std::unique_ptr<MixerBackend> mixer;
    try {
        mixer = std::make_unique<MixerBackend>();
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << error.what();
    }
    // The clip is long enough for the voice that does not loop to be still sounding when it is
    // checked after the other one's stop.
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
    // Id 0 means that no voice was started, so a real voice never has it.
    EXPECT_EQ(mixer->Start(nullptr, 1.0f, false), 0u);
    // A clip at another rate than the device's plays from a resampled copy.
    const auto ramp = SoundClip::Load(kFixtures / "ramp.wav", "ramp");
    ASSERT_EQ(ramp->SampleRate(), 8000);
    const VoiceId slow = mixer->Start(ramp, 1.0f, true);
    EXPECT_TRUE(mixer->IsActive(slow));
    mixer->Stop(slow);
}

// SDL's disk driver writes the output to a file as it plays, in real time: what a muted
// output sounds like.
TEST(MixerBackendTest, AMutedOutputIsSilentAndSoundsAgainWhenUnmuted) {
    // The process id in the name keeps test processes running side by side from writing to the
    // same file.
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("kelm-mixer-out-" + std::to_string(getpid()));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    std::unique_ptr<MixerBackend> mixer;
    try {
        mixer = std::make_unique<MixerBackend>();
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << error.what();
    }
    // The file may not exist yet; the overload with an error code then reports that instead of
    // throwing, and the size counts as 0.
    const auto written = [&out] {
        std::error_code error;
        const auto size = std::filesystem::file_size(out, error);
        return error ? std::uintmax_t{0} : size;
    };
    // Waits until the device has written that many more bytes (buffers of 1024 samples).
    const auto played = [&](std::uintmax_t bytes) {
        // The target is relative to the size at the call. The wait gives up after 500 sleeps of 10
        // ms, about 5 seconds, so a stalled device fails the test instead of hanging it.
        const std::uintmax_t from = written();
        for (int i = 0; i < 500 && written() < from + bytes; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return written() >= from + bytes;
    };
    // The last buffer written: whether any sample sounds.
    const auto sounding = [&out, &written] {
        std::ifstream in(out, std::ios::binary);
        std::vector<std::int16_t> last(1024);
        // A buffer is 1024 samples of 2 bytes, 2048 bytes, and the division drops one that is half
        // written: at 7000 bytes, 7000 / 2048 is 3, so reading starts at 3 * 2048 - 2048 = 4096.
        // At least one whole buffer must have been written, which the waits before each call
        // ensure.
        in.seekg(static_cast<std::streamoff>(written() / 2048 * 2048 - 2048));
        in.read(reinterpret_cast<char*>(last.data()), 2048);
        return std::any_of(last.begin(), last.end(), [](std::int16_t s) { return s != 0; });
    };
    constexpr std::uintmax_t kThreeBuffers = 6144;  // three buffers of 1024 samples
    ASSERT_NE(mixer->Start(SoundClip::FromSamples("tone", std::vector<float>(44100, 0.25f)), 1.0f, true), 0u);
    ASSERT_TRUE(played(kThreeBuffers));
    EXPECT_TRUE(sounding());
    mixer->SetOutputMuted(true);
    // Buffers mixed before the mute may still be on their way to the file, so the check waits for
    // three more and looks at the last.
    ASSERT_TRUE(played(kThreeBuffers));
    EXPECT_FALSE(sounding()) << "muted";
    mixer->SetOutputMuted(false);
    ASSERT_TRUE(played(kThreeBuffers));
    EXPECT_TRUE(sounding()) << "the voice went on, and sounds again";
    // The mixer goes first so that the device no longer writes to the file when it is removed.
    mixer.reset();
    std::filesystem::remove(out);
}

TEST(AudioTest, OpeningTheDeviceEndsTheRecording) {
    UseSilentDevice();
    World world;
    auto& audio = world.GetService<Audio>();
    EXPECT_TRUE(audio.IsRecording());
    if (!audio.OpenDevice()) GTEST_SKIP() << "no sound device";
    // A new Audio records its calls; once a device is open the log stays empty, while players go
    // on counting their one-shots.
    EXPECT_FALSE(audio.IsRecording());
    EXPECT_TRUE(audio.Log().empty());
    auto& player = world.CreateObject("P").AddComponent<SoundPlayer>();
    player.PlayOneShot(SoundClip::FromSamples("click", std::vector<float>(4410, 0.5f)));
    EXPECT_EQ(player.OneShotCount(), 1u);
}

}  // namespace
}  // namespace engine::testing
