#pragma once

// JSON codec of sound clips by name, for the .cpp files of components with clip fields (it
// includes Fields.h, so never from a header).
#include <memory>

#include "engine/core/Fields.h"

namespace engine {

class SoundClip;

// "music" (a clip of the current world's Audio: added, or a file of its clip folder) or null.
template <>
struct FieldCodec<std::shared_ptr<const SoundClip>> {
    static void Load(std::shared_ptr<const SoundClip>& clip, const Json& json, LoadContext& context,
                     const std::string& path);
    static Json Dump(const std::shared_ptr<const SoundClip>& clip);
};

}  // namespace engine
