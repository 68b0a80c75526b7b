/*
 * Assembles a battle from four primitive meshes and swings its figures' joints. Build sets up
 * camera, sun and ground, makes the hero directly in the world, then makes one enemy as a template
 * and instantiates it 20 times, collecting the joints of the live figures. Animate rewrites just
 * those joints' rotations, and the parts parented to them follow. The scene holds plain pointers
 * to objects the world created, so the world and those objects must outlive any call to Animate.
 */
#include "bench/render/BattleScene.h"

#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace bench {
namespace {

using engine::SceneObject;
using engine::Vec3;
using engine::Vec4;

// One set serves all the figures, so their parts share four meshes. The array length has to match
// the i % 4 that picks a shape in BuildFigure.
struct UnitMeshes {
    std::shared_ptr<const engine::Mesh> shapes[4] = {
        engine::Mesh::Box(), engine::Mesh::Cylinder(0.5f, 1.0f, 8), engine::Mesh::Cone(0.5f, 1.0f, 8),
        engine::Mesh::Sphere(0.5f, 8, 6)};
};

// A figure about 1.8 m tall: six joints (hips, chest, head, two arms, weapon) and `parts` drawn
// parts spread over them, in up to 15 colours. Returns the joints a clip would swing.
std::vector<SceneObject*> BuildFigure(SceneObject& root, const UnitMeshes& meshes, int parts, float hue) {
    // Positions are relative to the root, with y = 0 at the feet. The joints are siblings, so
    // swinging one does not carry another along.
    const Vec3 joints[] = {{0, 0.9f, 0},     {0, 1.2f, 0},    {0, 1.6f, 0},
                           {-0.3f, 1.4f, 0}, {0.3f, 1.4f, 0}, {0.4f, 1.0f, 0.2f}};
    std::vector<SceneObject*> pivots;
    for (const Vec3& at : joints) {
        auto& pivot = root.CreateChild("Joint");
        pivot.GetTransform().SetLocalPosition(at);
        pivots.push_back(&pivot);
    }
    for (int i = 0; i < parts; ++i) {
        // Parts are dealt out in turn: the hero's 53 give five joints 9 parts and the weapon 8,
        // and an enemy's 30 give 5 to each.
        auto& part = pivots[static_cast<std::size_t>(i) % pivots.size()]->CreateChild("Part");
        const float t = static_cast<float>(i);
        // Sines of the index scatter the parts without a random generator, so the figure is
        // identical on each run.
        part.GetTransform().SetLocalPosition(
            Vec3(std::sin(t * 1.7f) * 0.12f, std::cos(t * 1.3f) * 0.15f, std::sin(t * 2.1f) * 0.08f));
        part.GetTransform().SetLocalRotation(engine::Euler(Vec3(t * 17.0f, t * 29.0f, 0.0f)));
        part.GetTransform().SetLocalScale(Vec3(0.12f + 0.05f * std::fmod(t, 3.0f), 0.2f, 0.12f));
        engine::Material material;
        // Colours repeat every 15 parts: part 14 has shade 0.93 and part 15 is back at 0. hue only
        // lifts green, from 0.3 for the hero to 0.7 for the enemies.
        const float shade = static_cast<float>(i % 15) / 15.0f;
        material.color = Vec4(0.3f + 0.5f * shade, 0.3f + 0.4f * hue, 0.6f - 0.4f * shade, 1.0f);
        part.AddComponent<engine::MeshRenderer>(meshes.shapes[i % 4], material);
    }
    root.AddComponent<engine::BlobShadow>().radius = 0.6f;
    return pivots;
}

}  // namespace

BattleScene BattleScene::Build(engine::World& world) {
    auto& camera = world.CreateObject("Camera");
    camera.GetTransform().SetPosition(Vec3(0, 7, -8));
    camera.GetTransform().SetRotation(engine::Euler(Vec3(35, 0, 0)));
    camera.AddComponent<engine::Camera>();
    auto& sun = world.CreateObject("Sun");
    sun.GetTransform().SetRotation(engine::LookRotation(Vec3(0.6f, -1.0f, 0.7f)));
    sun.AddComponent<engine::Light>().type = engine::LightType::Directional;
    engine::Material grass;
    grass.color = Vec4(0.4f, 0.7f, 0.3f, 1.0f);
    world.CreateObject("Ground").AddComponent<engine::MeshRenderer>(engine::Mesh::Plane(engine::Vec2(40, 40)),
                                                                    grass);

    const UnitMeshes meshes;
    BattleScene scene;
    scene.joints = BuildFigure(world.CreateObject("Hero"), meshes, 53, 0.0f);
    auto enemy = world.CreateTemplate("Enemy");
    // The returned joints belong to the template, so they are dropped; the loop below gathers
    // those of the copies.
    BuildFigure(*enemy, meshes, 30, 1.0f);
    for (int i = 0; i < 20; ++i) {
        // 0.314 is about 2 pi / 20, so 20 copies close one ring, an ellipse around z = 3. Copy 5
        // has angle 1.57 and lands near x = 5, z = 3.
        const float angle = static_cast<float>(i) * 0.314f;
        auto& copy = world.Instantiate(*enemy, Vec3(std::sin(angle) * 5.0f, 0, 3.0f + std::cos(angle) * 4.0f),
                                       engine::Euler(Vec3(0, 180.0f + static_cast<float>(i) * 9.0f, 0)));
        // A root's direct children are exactly its six joints, as the parts sit one level deeper.
        // With the hero's this makes 6 + 20 * 6 = 126 entries.
        for (engine::Transform* joint : copy.GetTransform().Children())
            scene.joints.push_back(&joint->Owner());
    }
    return scene;
}

void BattleScene::Animate(float t) const {
    for (std::size_t j = 0; j < joints.size(); ++j) {
        // Each joint runs one radian ahead of the one before, so they do not move in step: at t =
        // 0 joint 0 is at 0 degrees and joint 1 at 33.7. The angle depends on t alone, so nothing
        // drifts from frame to frame.
        const float swing = std::sin(t * 6.0f + static_cast<float>(j)) * 40.0f;
        joints[j]->GetTransform().SetLocalRotation(engine::Euler(Vec3(swing, 0, 0)));
    }
}

}  // namespace bench
