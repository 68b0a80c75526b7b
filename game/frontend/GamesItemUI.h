#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The references of one row of the more-games list; GameList fills them. Content type
// "GamesItemUI".
class GamesItemUI : public engine::BehaviourOf<GamesItemUI> {
public:
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::UiButton> button;

    static void DeclareFields(engine::FieldBuilder<GamesItemUI>& fields);
};

}  // namespace game
