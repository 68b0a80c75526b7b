#pragma once

// Content codecs for the UI's field types: sprites by name and the UI's enums by name.
// Include in .cpp files only, after engine/core/Fields.h.
#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Fields.h"
#include "engine/ui/Sprite.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<const Sprite>> {
    static void Load(std::shared_ptr<const Sprite>& sprite, const Json& json, LoadContext& context,
                     const std::string& path) {
        if (json.is_null()) {
            sprite = nullptr;
            return;
        }
        if (!json.is_string()) context.Fail(path, "expected the name of a sprite");
        sprite = SpriteLibrary::Find(json.get<std::string>());
        if (sprite == nullptr) context.Fail(path, "no sprite \"" + json.get<std::string>() + "\"");
    }
    static Json Dump(const std::shared_ptr<const Sprite>& sprite) {
        return sprite ? Json(sprite->Name()) : Json();
    }
};

// Enums are written by name; each UI enum lists its names in UiEnumNames.
template <class E>
struct UiEnumNames;

template <class E>
    struct FieldCodec < E,
    std::enable_if_t < std::is_enum_v<E>&& requires {
    UiEnumNames<E>::kNames;
} >> {static void Load(E & value, const Json& json, LoadContext& context,
                       const std::string& path){std::string expected;
if (json.is_string()) {
    for (std::size_t i = 0; i < UiEnumNames<E>::kNames.size(); ++i) {
        if (json.get<std::string>() == UiEnumNames<E>::kNames[i]) {
            value = static_cast<E>(i);
            return;
        }
    }
}
for (auto name : UiEnumNames<E>::kNames) expected += (expected.empty() ? "" : ", ") + std::string(name);
context.Fail(path, "expected one of " + expected);
}  // namespace engine
static Json Dump(const E& value) {
    return std::string(UiEnumNames<E>::kNames[static_cast<std::size_t>(value)]);
}
}
;

}  // namespace engine
