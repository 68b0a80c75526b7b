#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "game/frontend/GameDatabase.h"
#include "game/frontend/ListRows.h"

namespace engine {
class SoundClip;
class SoundPlayer;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The more-games list: a row per catalogue entry with its title and icon; a row's button opens
// that game's store page, then plays the click sound. Content type "GameList"; its field
// "gameDataBase" is the path of the catalogue file, relative to the content file.
class GameList : public engine::BehaviourOf<GameList>, public RowFiller {
public:
    engine::TemplateRef prefabItem;  // a row carrying a GamesItemUI
    engine::Ref<engine::Transform> listRoot;
    std::shared_ptr<const GameDatabase> gameDataBase;
    engine::Ref<engine::SoundPlayer> audioSource;
    std::shared_ptr<const engine::SoundClip> clickSound;

    void Populate();
    void ClickButton(const GamesItem& g);
    void openGooglePlay(const std::string& googlePlayId);

    Plan PlannedRows() const override {
        return {listRoot.Raw(), &prefabItem, gameDataBase ? gameDataBase->gameItems.size() : 0};
    }

    static void DeclareFields(engine::FieldBuilder<GameList>& fields);

protected:
    void Start() override { Populate(); }
};

}  // namespace game
