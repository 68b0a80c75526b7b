#include "game/enemies/EnemyHealthBar.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace game {

void EnemyHealthBar::DeclareFields(engine::FieldBuilder<EnemyHealthBar>& f) {
    f.Add("fullWidth", &EnemyHealthBar::fullWidth);
}

void EnemyHealthBar::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
    engine::Transform& fill = GetTransform();
    engine::Vec3 scale = fill.LocalScale();
    engine::Vec3 position = fill.LocalPosition();
    scale.x = fullWidth * fillAmount_;
    position.x = -0.5f * fullWidth * (1.0f - fillAmount_);  // the left end stays put
    fill.SetLocalScale(scale);
    fill.SetLocalPosition(position);
}

void EnemyHealthBar::OnEnable() {
    FaceTheView();
}

void EnemyHealthBar::LateUpdate() {
    FaceTheView();
}

void EnemyHealthBar::FaceTheView() {
    // The camera looks along +z from behind the hero, so an unturned bar faces it.
    if (engine::Transform* bar = GetTransform().Parent()) bar->SetRotation(engine::kQuatIdentity);
}

}  // namespace game
