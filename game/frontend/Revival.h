#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/data/Constants.h"

namespace engine {
class SoundClip;
class UiButton;
class UiImage;
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

class PlayerController;

// The revival offer after a defeat: a countdown in which the player pays coins, watches a
// rewarded advertisement or declines. Declining, or letting the countdown run out, opens the
// shop. Shown and hidden through its object's active flag; every opening restarts the
// countdown, and the price (75, then 25 more after each coin revival) lives as long as the
// battle scene. Every UI reference is set by the content; the content must set btnAds up
// visible: the panel only ever hides it.
class Revival : public engine::BehaviourOf<Revival> {
public:
    float countLengh = 5.0f;  // seconds of the countdown, > 0
    float countSpeed = 1.0f;  // seconds per step, and taken off the remaining time each step, > 0
    engine::Ref<engine::UiImage> circleCountDown;       // fills 0 .. 1 as the countdown runs
    engine::Ref<engine::UiText> txtCountDown;           // the remaining seconds
    std::shared_ptr<const engine::SoundClip> dingClip;  // at every step, volume 0.1
    engine::Ref<engine::UiText> txtcurrentCoins;
    engine::Ref<engine::UiButton> btnCoins;
    engine::Ref<engine::UiButton> btnAds;
    engine::Ref<engine::UiButton> btnNoThank;
    engine::Ref<engine::UiText> txtCoinRevival;
    engine::Ref<PlayerController> playerController;  // start: the object tagged "Player"
    int revivalCoins = Constants::coinsRevival;      // the current price; 75 again at start

    void RunCoinRevival();
    void RunAdsRevival();
    void RunNoThank();
    // The coins button while the balance pays the price; the ads button hidden for good offline.
    void ShowBtns();
    // Whether an opening now would show a way to revive: the coins button (the saved balance
    // pays revivalCoins) or the ads button (online, and not hidden earlier in this battle).
    bool OffersRevival() const;

    static void DeclareFields(engine::FieldBuilder<Revival>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Once per battle scene: the bindings, the price 75, the hero, the buttons.
    void FirstOpening();
    bool opened_ = false;
    engine::Sequence CountDown();
    void ShowCoins();
};

}  // namespace game
