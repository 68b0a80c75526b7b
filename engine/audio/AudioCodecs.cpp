/*
 * Translates between clip references and their names in JSON, resolving names through the current
 * world's Audio, so a world must be current while loading.
 */
#include "engine/audio/AudioCodecs.h"

#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/World.h"

namespace engine {

void FieldCodec<std::shared_ptr<const SoundClip>>::Load(std::shared_ptr<const SoundClip>& clip,
                                                        const Json& json, LoadContext& context,
                                                        const std::string& path) {
    if (json.is_null()) {
        clip.reset();
        return;
    }
    if (!json.is_string()) context.Fail(path, "expected the name of a sound clip or null");
    try {
        clip = World::Current().GetService<Audio>().GetClip(json.get<std::string>());
    } catch (const std::out_of_range& unknown) {
        context.Fail(path, unknown.what());
    }
}

// Only the name is written; an empty reference becomes null, which Load reads back as empty.
Json FieldCodec<std::shared_ptr<const SoundClip>>::Dump(const std::shared_ptr<const SoundClip>& clip) {
    return clip ? Json(clip->Name()) : Json();
}

}  // namespace engine
