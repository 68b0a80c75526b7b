#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Service.h"

namespace engine {

class RecordingBackend;
class SoundClip;
class World;

// The sound system of a world: the backend every sound player plays through, and the clips by
// name. Starts on the recording backend (headless runs and tests); OpenDevice moves to the
// sound device. While recording it reports "sounds": the log of every player call, each
// {"t", "op", "clip", "volume", "player"}. Main thread only, as are the clip tables.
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

    // Clips by name. A clip of the sound kit (SoundKit::Names) is made the first time it is
    // asked for. A later clip of the same name replaces the earlier one.
    void AddClip(std::shared_ptr<const SoundClip> clip);
    // Null when the name is unknown.
    std::shared_ptr<const SoundClip> FindClip(std::string_view name);
    // Throws std::out_of_range naming the clip when it is unknown.
    std::shared_ptr<const SoundClip> GetClip(std::string_view name);

    void Step(FramePhase phase) override;

private:
    void SetClock();

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    RecordingBackend* recording_ = nullptr;
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
};

}  // namespace engine
