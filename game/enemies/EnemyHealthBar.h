#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

// The fill of an enemy's small health bar over its head. It lives on the fill part (a scaled
// unit mesh); its parent object is the whole bar, which EnemyAI shows and hides. The fill
// shrinks towards its left end, and while shown the bar keeps square to the view along the
// level, however its enemy turns.
class EnemyHealthBar : public engine::BehaviourOf<EnemyHealthBar> {
public:
    float fullWidth = 0.8f;  // metres at a fill of 1

    // 0..1 (clamped): the share of the width that stays filled.
    void SetFillAmount(float amount);
    float FillAmount() const { return fillAmount_; }

    static void DeclareFields(engine::FieldBuilder<EnemyHealthBar>& fields);

protected:
    // A bar shown in the middle of a frame (by a hit's trigger contact) starts only in the
    // next one, so it is squared here too: the frame that shows it never draws it turned.
    void OnEnable() override;
    void LateUpdate() override;

private:
    void FaceTheView();

    float fillAmount_ = 1.0f;
};

}  // namespace game
