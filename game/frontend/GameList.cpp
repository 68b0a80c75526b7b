/*
 * Builds the more-games list from a catalogue that is read while the component's fields load.
 * Start runs Populate, which makes the rows from prefabItem under listRoot, copies each entry's
 * title and icon onto its row and gives the row's button a handler. A press then goes through
 * ClickButton to the store page and the click sound.
 */
#include "game/frontend/GameList.h"

#include <filesystem>

#include "engine/audio/AudioCodecs.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/Constants.h"
#include "game/frontend/GamesItemUI.h"
#include "game/frontend/ListRows.h"

namespace game {

void GameList::DeclareFields(engine::FieldBuilder<GameList>& f) {
    f.Add("prefabItem", &GameList::prefabItem)
        .Add("listRoot", &GameList::listRoot)
        .Custom(
            "gameDataBase",
            [](GameList& self, const engine::Json& json, engine::LoadContext& context,
               const std::string& path) {
                if (!json.is_string()) context.Fail(path, "expected the path of a more-games catalogue file");
                const std::filesystem::path file = context.Beside(json.get<std::string>());
                self.gameDataBase = std::make_shared<const GameDatabase>(GameDatabase::Load(file));
            },
            [](const GameList& self) {
                // Gives a summary, not the path that the loader takes: a catalogue of 3 entries
                // reads {"games": 3}, and a missing one reads 0.
                return engine::Json{{"games", self.gameDataBase ? self.gameDataBase->gameItems.size() : 0}};
            })
        .Add("audioSource", &GameList::audioSource)
        .Add("clickSound", &GameList::clickSound);
}

void GameList::Populate() {
    const std::size_t count = gameDataBase == nullptr ? 0 : gameDataBase->gameItems.size();
    const std::vector<GamesItemUI*> rows = RebuildRows<GamesItemUI>(GetWorld(), *listRoot, prefabItem, count);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The click handler keeps this address, which points into the vector owned by
        // gameDataBase, so buttons built from one catalogue must not stay in use once it is
        // replaced.
        const GamesItem* g = &gameDataBase->gameItems[i];
        rows[i]->title->text = g->gameTitle;
        rows[i]->icon->sprite = g->icon;
        rows[i]->button->onClick.Add([this, g] { ClickButton(*g); });
    }
}

void GameList::ClickButton(const GamesItem& g) {
    openGooglePlay(g.playStoreId);
    if (engine::SoundPlayer* player = audioSource.Get()) player->PlayOneShot(clickSound, 1.0f);
}

void GameList::openGooglePlay(const std::string& googlePlayId) {
    Constants::openGooglePlay(googlePlayId);
}

}  // namespace game
