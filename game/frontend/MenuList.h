#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "game/frontend/LinkOperations.h"
#include "game/frontend/ListRows.h"
#include "game/frontend/UiLooksFile.h"

namespace engine {
class SoundClip;
class SoundPlayer;
class UiButton;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

struct Levels;
struct LevelConfigProperties;
struct PlayerData;

// The level menu: a row per catalogue entry ("Level 1", "Level 2", ...). A level is open when
// it is the first or the save's `levels` holds its position as a key (whatever the value); an
// open row shows its check icon and starts its level, a locked one refuses clicks and keeps its
// lock. A click plays the click sound, selects the entry's levelIndex and loads "Loading"
// 0.25 s of game time later. The sharing and rating buttons call Constants' links
// (LinkOperations). Content type "MenuList".
class MenuList : public engine::BehaviourOf<MenuList>, public LinkOperations, public RowFiller {
public:
    engine::TemplateRef prefabItem;  // a row carrying a MenuItemUI
    engine::Ref<engine::Transform> listRoot;
    std::shared_ptr<const Levels> menuDataBase;  // replaced at start by the cross-scene state's
    engine::Ref<engine::SoundPlayer> audioSource;
    std::shared_ptr<const engine::SoundClip> clickSound;
    // The colours of a locked row's button image and title; by default the looks'.
    engine::Vec4 lockedButtonColor = FrontendLooks::Current().lockedButtonColor;
    engine::Vec4 lockedTitleColor = FrontendLooks::Current().lockedTitleColor;
    // Optional texts of a row's status line.
    std::string lockedText = "Locked";
    std::string openText = "Play";
    std::string wonText = "Won";

    void Populate();
    void ClickButton(const LevelConfigProperties& m);
    void LoadingScene();

    // The catalogue comes at start, from the cross-scene state: the content sets none.
    Plan PlannedRows() const override;

    // The unlock rule, for the menu and for whoever shows a level's state.
    static bool IsUnlocked(const PlayerData& data, int position);
    // Won: the level after it is open, or it is the last and the game is won.
    static bool IsWon(const PlayerData& data, int position, int levelCount);

    static void DeclareFields(engine::FieldBuilder<MenuList>& fields);
    static void DeclareOperations(engine::OperationList::Builder<MenuList>& ops);

protected:
    void Start() override;
};

}  // namespace game
