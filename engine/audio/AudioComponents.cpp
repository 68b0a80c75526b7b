/*
 * Links the content name to the player class, so the component registry can find it.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioCodecs.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents() {
    ComponentRegistry::Instance().Register<SoundPlayer>("SoundPlayer");
}

}  // namespace engine
