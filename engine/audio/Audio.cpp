/*
 * Routes sounds to one backend and scales each voice by the gain of its category. A world starts
 * on the recording backend, whose log feeds a report section; OpenDevice swaps in the mixer, after
 * which that section is gone and Log returns nothing. Voice changes made here go through
 * Backend(), which passes on the current clock first. voices_ keeps each started voice's volume
 * before the gain, so that SetGain can work out the playing volume afresh.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/audio/ClipCache.h"
#include "engine/audio/ClipFolder.h"
#include "engine/audio/MixerBackend.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"

namespace engine {
namespace {

bool gSaidNoDevice = false;  // once per process, however many worlds try

}  // namespace

Audio::Audio(World& world) : world_(world), clips_(std::make_shared<ClipCache>(DefaultClipFolder())) {
    auto recording = std::make_unique<RecordingBackend>();
    // A plain pointer beside the owning backend_; null means the recorder has been replaced, which
    // is what IsRecording tests.
    recording_ = recording.get();
    backend_ = std::move(recording);
    world.GetService<Report>().SetSection("sounds", [this] {
        nlohmann::json log = nlohmann::json::array();
        for (const SoundEvent& e : Log()) {
            // Rounded to microseconds and to four decimals, so a float volume of 0.7 is reported
            // as 0.7 and not 0.699999988.
            log.push_back({{"t", std::round(e.time * 1e6) / 1e6},
                           {"op", e.op},
                           {"clip", e.clip},
                           {"volume", std::round(e.volume * 1e4) / 1e4},
                           {"player", e.player}});
        }
        return log;
    });
}

Audio::~Audio() = default;

bool Audio::OpenDevice() {
    if (!IsRecording()) return true;
    try {
        // Built before anything is replaced: if the constructor throws, the recorder, its log and
        // the report section all stay in use.
        auto mixer = std::make_unique<MixerBackend>();
        backend_ = std::move(mixer);
        // A new mixer starts unmuted, so a mute set earlier has to be handed on.
        backend_->SetOutputMuted(muted_);
        recording_ = nullptr;
        world_.GetService<Report>().RemoveSection("sounds");
        return true;
    } catch (const std::runtime_error& error) {
        if (!gSaidNoDevice) {
            std::cerr << "kelm: " << error.what() << "; playing on without sound\n";
            gSaidNoDevice = true;
        }
        return false;
    }
}

std::vector<SoundEvent> Audio::Log() const {
    return recording_ != nullptr ? recording_->Log() : std::vector<SoundEvent>{};
}

void Audio::SetClock() {
    const Time& time = world_.GetTime();
    backend_->SetClock(time.gameTime, time.realTime);
}

AudioBackend& Audio::Backend() {
    SetClock();
    return *backend_;
}

void Audio::SetMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    AudioBackend& backend = Backend();
    backend.SetOutputMuted(muted);
    SoundEvent event;
    event.time = world_.GetTime().gameTime;
    event.op = muted ? "mute" : "unmute";
    backend.Record(event);
}

void Audio::SetGain(SoundCategory category, float gain) {
    gain = std::clamp(gain, 0.0f, 1.0f);
    gains_[Index(category)] = gain;
    AudioBackend& backend = Backend();
    std::erase_if(voices_, [&backend](const GainedVoice& v) { return !backend.IsActive(v.voice); });
    for (const GainedVoice& v : voices_) {
        // Scales from the stored volume, so changes don't compound: a voice at 0.8 plays at 0.4
        // under gain 0.5 and returns to 0.8 under gain 1.
        if (v.category == category) backend.SetVolume(v.voice, v.volume * gain);
    }
    SoundEvent event;
    event.time = world_.GetTime().gameTime;
    event.op = "gain";
    event.volume = gain;
    event.player = category == SoundCategory::Music ? "music" : "effects";
    backend.Record(event);
}

VoiceId Audio::StartVoice(const std::shared_ptr<const SoundClip>& clip, float volume, bool loop,
                          SoundCategory category, float& at) {
    AudioBackend& backend = Backend();
    std::erase_if(voices_, [&backend](const GainedVoice& v) { return !backend.IsActive(v.voice); });
    at = volume * Gain(category);
    const VoiceId voice = backend.Start(clip, at, loop);
    // Voice 0 never started, so it is not tracked, though `at` is set all the same.
    if (voice != 0) voices_.push_back({voice, volume, category});
    return voice;
}

float Audio::SetVoiceVolume(VoiceId voice, float volume, SoundCategory category) {
    const float at = volume * Gain(category);
    for (GainedVoice& v : voices_) {
        if (v.voice == voice) v.volume = volume;
    }
    if (voice != 0) Backend().SetVolume(voice, at);
    return at;
}

std::shared_ptr<const SoundClip> Audio::GetClip(std::string_view name) {
    auto clip = FindClip(name);
    if (clip) return clip;
    std::string problem = "unknown sound clip \"" + std::string(name) + "\"";
    // MayRead is asked first, because a name shut out by the limit is not looked for in the folder
    // even if its file exists.
    if (!clips_->MayRead(name)) {
        problem += " (no recipe makes it)";
    } else if (SoundClip::IsFileName(name)) {
        problem += " (no " + (ClipFolder() / SoundClip::FileName(name)).string() + ")";
    }
    throw std::out_of_range(problem);
}

void Audio::Step(FramePhase phase) {
    if (phase == FramePhase::Input) SetClock();
}

}  // namespace engine
