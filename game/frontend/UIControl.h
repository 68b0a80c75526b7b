#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
class OutcomeBanner;
class ShopUIList;

// The hub of the battle's UI: the HUD, the end-of-battle shop, the revival panel, the pause
// panel, the waiting indicator, the replay mark and the end panel's play button. Panels are
// shown and hidden through their roots' active flags; while any is open the on-screen battle
// controls (the root object named by battleControls) and the pause button are hidden, so they
// take no touches, and the hero's input map is off, so the keys walk the panel's buttons only. The battle
// controller reaches it as its BattleUi. Every reference is set by the content.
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
    engine::Ref<ShopUIList> shopPanel;       // the end-of-battle shop's list
    engine::Ref<ShopUIList> shopPausePanel;  // the pause panel's
    engine::Ref<engine::Transform> pauseUI;
    engine::Ref<engine::UiButton> buttonPause;   // on the HUD
    engine::Ref<engine::UiButton> buttonResume;  // on the pause panel
    std::string battleControls;                  // the scene's root of on-screen controls
    engine::Ref<OutcomeBanner> outcomeBanner;    // "VICTORY" or "DEFEAT" as the battle ends

    // Shows or hides the waiting indicator (while a full-screen advertisement loads).
    void ShowIndicator(bool show);
    // The play button: the next level after a win ("Menu" after the last), the same level again
    // after a loss, through the loading screen.
    void LoadScene();
    // The pause panel: time stops behind it; resume sets it going again.
    void OpenPause();
    void ClosePause();
    // Loads a scene a button asked for. A scene this build does not have is said once on
    // standard error and the battle stays; every request is in the report.
    void RequestScene(const std::string& name);
    // Hides or shows the battle controls and the pause button as the panels stand.
    void RefreshControls();
    bool AnyPanelOpen() const;

    // ---- BattleUi
    void ShowShop() override;
    void ShowRevival() override;
    bool OffersRevival() const override;
    void ShowReplayIcon(bool show) override;
    // The banner stays until the shop or the revival opens, or a revival ends the defeat.
    void ShowOutcome(bool won) override;
    void UpdateLives(int lives) override;
    void UpdateCoins(int coins) override;
    void HideBanner() override;

    static void DeclareFields(engine::FieldBuilder<UIControl>& fields);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AddReportSection();
    bool PauseKeyHeld() const;
    bool ScreenOnTop() const;

    struct SceneRequest {
        double t;
        std::string scene;
    };
    std::vector<SceneRequest> sceneRequests_;
    bool pauseKeyHeld_ = false;
    std::uint64_t interruptionHandle_ = 0;  // on the app's onInterrupted
    int battleCoins_ = 0;                   // the HUD's count, for the outcome banner
};

}  // namespace game
