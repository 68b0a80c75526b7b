#pragma once

namespace game {

// What the battle controller needs of the battle's UI: its end-of-battle panels, the replay
// mark and the HUD's counters of the hero. The UI's panel hub implements it, so that the
// controller needs nothing of the front end; the controller's uiControl names that hub.
class BattleUi {
public:
    // Opens the end-of-battle shop.
    virtual void ShowShop() = 0;
    // Opens the revival offer.
    virtual void ShowRevival() = 0;
    // Whether the revival offer would offer a revival now: the saved coins pay its current
    // price, or a revival advertisement can be watched.
    virtual bool OffersRevival() const = 0;
    // Shows or hides the replay mark of the end panel.
    virtual void ShowReplayIcon(bool show) = 0;
    // Says how the battle ended (true: won), with the coins of the battle, until the next panel
    // opens; called as the battle ends, before any panel or advertisement.
    virtual void ShowOutcome(bool won) {}
    virtual void UpdateLives(int lives) = 0;
    virtual void UpdateCoins(int coins) = 0;
    // Hides the advertising banner as the battle starts (nothing when there is none).
    virtual void HideBanner() {}

protected:
    BattleUi() = default;
    BattleUi(const BattleUi&) = default;
    ~BattleUi() = default;
};

}  // namespace game
