#pragma once

// The default materials of the scenery generators (Palette.h) and the fields of a
// pine's look, shared by the generators that draw rocks and pines. Include it in .cpp files
// only: it brings in the JSON library through Fields.h.
#include "engine/core/Fields.h"
#include "engine/render/RenderCodecs.h"
#include "game/content/Palette.h"
#include "game/content/PartBuilder.h"
#include "game/content/PieceScenery.h"

namespace game {

inline engine::Material RockMaterial() {
    return PartBuilder::Flat(palette::kRock, "rock");
}
inline engine::Material RockDarkMaterial() {
    return PartBuilder::Flat(palette::kRockDark, "rockDark");
}

inline PineLook DefaultPineLook() {
    return {PartBuilder::Flat(palette::kTrunk, "trunk"), PartBuilder::Flat(palette::kPine, "pine"),
            PartBuilder::Flat(palette::kPineLight, "pineLight")};
}

// The fields "trunk", "needles" and "needlesLight" of a generator's PineLook member.
template <class C>
void AddPineLookFields(engine::FieldBuilder<C>& fields, PineLook C::*look) {
    const auto part = [&fields, look](const char* name, engine::Material PineLook::*material) {
        fields.Custom(
            name,
            [look, material](C& self, const engine::Json& json, engine::LoadContext& context,
                             const std::string& path) {
                engine::FieldCodec<engine::Material>::Load(self.*look.*material, json, context, path);
            },
            [look, material](const C& self) {
                return engine::FieldCodec<engine::Material>::Dump(self.*look.*material);
            });
    };
    part("trunk", &PineLook::trunk);
    part("needles", &PineLook::needles);
    part("needlesLight", &PineLook::needlesLight);
}

}  // namespace game
