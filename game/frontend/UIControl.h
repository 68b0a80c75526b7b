#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/battle/BattleUi.h"

namespace engine {
class UiButton;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

class HUD;

// The hub of the battle's UI: the HUD, the end-of-battle shop, the revival panel, the waiting
// indicator, the replay mark and the end panel's play button. Panels are shown and hidden
// through their roots' active flags. The battle controller reaches it as its BattleUi. Every
// reference is set by the content.
class UIControl : public engine::BehaviourOf<UIControl>, public BattleUi {
public:
    // The hub of the battle in play (the battle controller's uiControl), or nullptr.
    static UIControl* Current();

    engine::Ref<HUD> hud;
    engine::Ref<engine::Transform> shopUI;
    engine::Ref<engine::Transform> revivalUI;
    engine::Ref<engine::Transform> indicatorUI;
    engine::Ref<engine::Transform> shopReplayIcon;
    engine::Ref<engine::UiButton> buttonPlay;

    // Shows or hides the waiting indicator (while a full-screen advertisement loads).
    void ShowIndicator(bool show);
    // The play button: the next level after a win ("Menu" after the last), the same level again
    // after a loss, through the loading screen.
    void LoadScene();

    // ---- BattleUi
    void ShowShop() override;
    void ShowRevival() override;
    void ShowReplayIcon(bool show) override;
    void UpdateLives(int lives) override;
    void UpdateCoins(int coins) override;

    static void DeclareFields(engine::FieldBuilder<UIControl>& fields);

protected:
    void Start() override;
};

}  // namespace game
