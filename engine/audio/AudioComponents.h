#pragma once

namespace engine {

// Makes "SoundPlayer" known to content files. Call once at start-up (and in tests that load
// content); later calls do nothing.
void RegisterAudioComponents();

}  // namespace engine
