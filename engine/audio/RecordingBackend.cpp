/*
 * Simulates voices by arithmetic on the real time last given to SetClock, without making a sound.
 * Start, Pause and Resume store times, and Played turns them into seconds heard, from which
 * IsActive and Position answer. Record packs each call into a small entry that refers to its names
 * by index, and Log spells them out again.
 */
#include "engine/audio/RecordingBackend.h"

#include <cmath>

#include "engine/audio/SoundClip.h"

namespace engine {

void RecordingBackend::SetClock(double gameTime, double realTime) {
    realTime_ = realTime;
    // Forget voices that have ended, so the table stays small.
    std::erase_if(voices_, [this](const auto& entry) {
        // Looping voices have no end and stay until Stop; a paused one stays too, as its played
        // time stands still.
        return !entry.second.loop && Played(entry.second) >= entry.second.clip->Length();
    });
}

double RecordingBackend::Played(const Voice& voice) const {
    // Started at 10 s, paused at 12 and resumed at 20, a voice has played 2 + (21 - 20) = 3
    // seconds at 21.
    return voice.played + (voice.runStart >= 0.0 ? realTime_ - voice.runStart : 0.0);
}

VoiceId RecordingBackend::Start(const std::shared_ptr<const SoundClip>& clip, float volume, bool loop) {
    if (!clip) return 0;
    const VoiceId id = next_++;
    voices_[id] = Voice{clip, volume, loop, 0.0, realTime_};
    return id;
}

void RecordingBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void RecordingBackend::Pause(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.runStart < 0.0) return;
    // Must come before runStart is cleared, since Played needs it to count the current run.
    it->second.played = Played(it->second);
    it->second.runStart = -1.0;
}

void RecordingBackend::Resume(VoiceId voice) {
    auto it = voices_.find(voice);
    // Only a paused voice gets a new start; resetting a running one would lose the time of its
    // current run.
    if (it != voices_.end() && it->second.runStart < 0.0) it->second.runStart = realTime_;
}

void RecordingBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool RecordingBackend::IsActive(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && (it->second.loop || Played(it->second) < it->second.clip->Length());
}

double RecordingBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0.0;
    const double played = Played(it->second), length = it->second.clip->Length();
    // Five seconds into a two-second clip, a loop stands at 1 and a single play at 2.
    return it->second.loop ? std::fmod(played, length) : std::min(played, length);
}

void RecordingBackend::Record(const SoundEvent& event) {
    log_.push_back(
        {event.time, event.volume, NameIndex(event.op), NameIndex(event.clip), NameIndex(event.player)});
}

std::uint32_t RecordingBackend::NameIndex(const std::string& name) {
    // The size before the push is the index the new name will get. Names are never removed, so
    // logged indexes stay valid.
    const auto [found, added] = nameIndex_.try_emplace(name, static_cast<std::uint32_t>(names_.size()));
    if (added) names_.push_back(name);
    return found->second;
}

std::vector<SoundEvent> RecordingBackend::Log() const {
    std::vector<SoundEvent> log;
    log.reserve(log_.size());
    for (const Call& call : log_) {
        log.push_back({call.time, names_[call.op], names_[call.clip], call.volume, names_[call.player]});
    }
    return log;
}

std::size_t RecordingBackend::ActiveVoiceCount() const {
    std::size_t count = 0;
    for (const auto& [id, voice] : voices_) count += IsActive(id) ? 1 : 0;
    return count;
}

float RecordingBackend::Volume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

}  // namespace engine
