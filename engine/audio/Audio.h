#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipCache.h"
#include "engine/core/Service.h"

namespace engine {

class RecordingBackend;
class SoundClip;
class World;

// What a sound is, for the player's volume of each kind.
enum class SoundCategory { Effects, Music };

// The sound system of a world: the backend every sound player plays through, and the clips by
// name. Starts on the recording backend (headless runs and tests); OpenDevice moves to the
// sound device. While recording it reports "sounds": the log of every player call, each
// {"t", "op", "clip", "volume", "player"}. Main thread only, but for the clip cache, which a
// background scene preparation may fill (see Clips()).
class Audio : public Service {
public:
    explicit Audio(World& world);
    ~Audio() override;

    // Opens the sound device through SDL2_mixer. Without one it says so once on standard error
    // and keeps recording; returns whether the device is open.
    bool OpenDevice();
    bool IsRecording() const { return recording_ != nullptr; }
    // The recording backend, or null when the device is open.
    RecordingBackend* Recording() const { return recording_; }
    // The calls logged so far (empty when the device is open).
    std::vector<SoundEvent> Log() const;

    AudioBackend& Backend();

    // The whole output silent (while the program is away from the player) or sounding; the
    // players go on as they were. Logged as "mute" and "unmute".
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    // The gain of every voice of a category, 0..1 (the player's volume setting); a change
    // reaches the voices already sounding at once. Logged as "gain", the player naming the
    // category ("music" or "effects").
    void SetGain(SoundCategory category, float gain);
    float Gain(SoundCategory category) const { return gains_[Index(category)]; }
    // Starts a voice at volume times its category's gain and keeps it under that gain; the
    // volume it plays at is returned in `at`.
    VoiceId StartVoice(const std::shared_ptr<const SoundClip>& clip, float volume, bool loop,
                       SoundCategory category, float& at);
    // Sets a voice's volume (before its category's gain); returns the volume it plays at.
    float SetVoiceVolume(VoiceId voice, float volume, SoundCategory category);

    // Clips by name (see ClipCache): those added, else the clip file "<name>.wav" of the clip
    // folder, read the first time it is asked for and kept. A later clip of the same name
    // replaces the earlier one.
    void AddClip(std::shared_ptr<const SoundClip> clip) { clips_->Add(std::move(clip)); }
    // The folder of clip files: the build's synthesised sounds in development builds (a build
    // setting); the program sets it for packaged builds.
    std::filesystem::path ClipFolder() const { return clips_->Folder(); }
    void SetClipFolder(std::filesystem::path folder) { clips_->SetFolder(std::move(folder)); }
    // Null when the name is neither added nor a file of the clip folder. A file that cannot be
    // read plays silent, and standard error says once which file and why.
    std::shared_ptr<const SoundClip> FindClip(std::string_view name) { return clips_->Find(name); }
    // Throws std::out_of_range naming the clip, and the file it looked for, when it is unknown.
    std::shared_ptr<const SoundClip> GetClip(std::string_view name);

    // The clip cache itself, safe from any thread; shared, so that work off the main thread may
    // keep it beyond the world.
    const std::shared_ptr<ClipCache>& Clips() const { return clips_; }

    void Step(FramePhase phase) override;

private:
    struct GainedVoice {
        VoiceId voice;
        float volume;  // before the gain
        SoundCategory category;
    };
    static std::size_t Index(SoundCategory category) { return static_cast<std::size_t>(category); }
    void SetClock();

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    RecordingBackend* recording_ = nullptr;
    std::shared_ptr<ClipCache> clips_;
    bool muted_ = false;
    float gains_[2] = {1.0f, 1.0f};
    std::vector<GainedVoice> voices_;  // those started through StartVoice, pruned as they end
};

}  // namespace engine
