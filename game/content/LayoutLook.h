#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class FieldBuilder;
class Camera;
class Light;
class World;
}  // namespace engine

namespace game {

struct LevelLook;

// Dresses the battle scene in the selected layout's look (LevelProperties::look): the sun's
// turn, colour and intensity, the camera's sky, fog and ambient light, and the colours of the
// placed pieces' scenery by material name. It starts after the battle controller, which places
// the pieces in its own Start. A layout with no look leaves the scene as it is. Content type
// "LayoutLook"; fields "sun" (the object with the directional Light) and "camera" (the Camera).
class LayoutLook : public engine::BehaviourOf<LayoutLook> {
public:
    static constexpr int kExecutionOrder = 20;

    engine::Ref<engine::Light> sun;
    engine::Ref<engine::Camera> camera;

    int ExecutionOrder() const override { return kExecutionOrder; }

    // The look on the given sun and camera (either may be null) and on the scenery of every root
    // of world that carries PieceProperties.
    static void Apply(const LevelLook& look, engine::World& world, engine::Light* sun,
                      engine::Camera* camera);

    static void DeclareFields(engine::FieldBuilder<LayoutLook>& fields);

protected:
    void Start() override;
};

}  // namespace game
