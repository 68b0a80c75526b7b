#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The battle's heads-up display: the hero's lives ("3x"), the coins of this battle, the
// lightning and thunder charges of the save data with their icons, and "Level 3/20". It holds
// no state: each update writes a text from the value it is given or reads. Every reference is
// set by the content.
class HUD : public engine::BehaviourOf<HUD> {
public:
    // Starts after the battle controller (order 0), whose own start finds the hero this reads.
    static constexpr int kExecutionOrder = 10;

    engine::Ref<engine::UiText> txtLive;
    engine::Ref<engine::UiText> txtCoins;  // keeps the content's text until the first coin
    engine::Ref<engine::UiText> txtLightning;
    engine::Ref<engine::UiText> txtThunder;
    engine::Ref<engine::Transform> iconLightning;  // shown or hidden as a whole
    engine::Ref<engine::Transform> iconThunder;
    engine::Ref<engine::UiText> txtLevel;

    // "<lives>x".
    void UpdateLives(int lives);
    void UpdateCoins(int coins);
    // The charges of the save data: with none the icon hides and its count is left alone. Each
    // frame the HUD also redraws a counter whose saved count has changed since it was shown.
    void UpdateLightingUI();
    void UpdateThunderUI();
    // "Level <levelIndex + 1>/<level count>".
    void UpdateLevelText(int levelIndex);

    int ExecutionOrder() const override { return kExecutionOrder; }

    static void DeclareFields(engine::FieldBuilder<HUD>& fields);

protected:
    void Start() override;
    void Update() override;

private:
    int shownLightning_ = 0;
    int shownThunder_ = 0;
};

}  // namespace game
