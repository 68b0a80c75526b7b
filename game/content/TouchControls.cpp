#include "game/content/TouchControls.h"

#include "engine/ui/Sprite.h"

namespace game {

void AddTouchControlSprites() {
    // Large enough that a 250-unit button on a big phone stays smooth at its edge.
    engine::SpriteLibrary::Add(engine::Sprite::Circle(kTouchButtonSprite, 256, {1.0f, 1.0f, 1.0f, 1.0f}));
}

}  // namespace game
