/*
 * Copies the selected level's look onto the running scene. Start takes the look from CrossScene
 * and hands it to Apply with the sun and camera that content named. Apply sets light and camera
 * first, then walks the world's roots and recolours the pieces' renderers. The walk reaches just
 * the pieces present at that moment, so one placed later keeps its own colours.
 */
#include "game/content/LayoutLook.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/LevelLook.h"
#include "game/data/PieceProperties.h"
#include "game/services/CrossScene.h"

namespace game {

void LayoutLook::Apply(const LevelLook& look, engine::World& world, engine::Light* sun,
                       engine::Camera* camera) {
    if (sun != nullptr) {
        sun->GetTransform().SetRotation(engine::Euler(look.sunRotation));
        sun->color = look.sunColor;
        sun->intensity = look.sunIntensity;
    }
    if (camera != nullptr) {
        camera->ambientColor = look.ambientColor;
        camera->skyHorizon = look.skyHorizon;
        camera->skyTop = look.skyTop;
        camera->fogColor = look.fogColor;
        // Behind the sky, should a camera draw none.
        camera->backgroundColor = look.fogColor;
        camera->fogStart = look.fogStart;
        camera->fogEnd = look.fogEnd;
    }
    if (look.colors.empty()) return;
    // Each piece's scenery is a handful of merged meshes, one per material, so this is a few
    // renderers per piece.
    for (engine::SceneObject* root : world.Roots()) {
        if (root->GetComponent<PieceProperties>() == nullptr) continue;
        for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            // The match is on the exact material name: a look that lists "grass" but not "path"
            // turns the grass and leaves the path as built.
            if (const auto colour = look.colors.find(renderer->material.name); colour != look.colors.end())
                renderer->material.color = colour->second;
        }
    }
}

void LayoutLook::Start() {
    // Each test guards the next dereference, and failing one leaves the scene untouched.
    const CrossScene* crossScene = CrossScene::Instance();
    if (crossScene == nullptr || crossScene->levelProperties == nullptr || !crossScene->levelProperties->look)
        return;
    Apply(*crossScene->levelProperties->look, GetWorld(), sun.Get(), camera.Get());
}

void LayoutLook::DeclareFields(engine::FieldBuilder<LayoutLook>& fields) {
    fields.Add("sun", &LayoutLook::sun).Add("camera", &LayoutLook::camera);
}

}  // namespace game
