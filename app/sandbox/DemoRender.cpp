/*
 * Fills the world with a static scene whose look depends on materials, lights, particles, a line
 * and a trail. Surface makes a material and Part an object that draws one mesh with it;
 * AddRenderDemo combines them, placing grouped pieces relative to a parent object. Nothing is
 * updated from here afterwards: movement comes from the engine's components and from a root named
 * "Pivot", which has to exist before the call if the spark is to orbit.
 */
#include "app/sandbox/DemoParts.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/TrailRenderer.h"

namespace app {
namespace {

using engine::Vec3;
using engine::Vec4;

// Flat shading is the default; parts that want toon or unlit shading ask for it.
engine::Material Surface(const Vec4& color, engine::Shading shading = engine::Shading::Flat) {
    engine::Material m;
    m.color = color;
    m.shading = shading;
    return m;
}

// The position is local: relative to the parent if there is one, otherwise a place in the world.
// The object is returned for further changes, as with the rock's tilt.
engine::SceneObject& Part(engine::World& world, const char* name, std::shared_ptr<engine::Mesh> mesh,
                          const engine::Material& material, const Vec3& position,
                          engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = world.CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(position);
    object.AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    return object;
}

}  // namespace

// A small lit valley: ground and path, a rock, a pine, a post, a round stone, a figure with a blob
// shadow, a warm point light over a fire of particles, a lightning line and an orbiting spark
// with a trail. The demo's spinning "Pivot" carries the orbit.
void AddRenderDemo(engine::World& world) {
    auto& camera = world.CreateObject("Camera");
    camera.GetTransform().SetPosition(Vec3(0.0f, 5.0f, -8.0f));
    camera.GetTransform().LookAt(Vec3(0.0f, 0.8f, 1.0f));
    camera.AddComponent<engine::Camera>();

    auto& sun = world.CreateObject("Sun");
    // A directional light needs a rotation but no place. This one slopes down towards +x and +z,
    // away from the camera's side.
    sun.GetTransform().SetRotation(engine::LookRotation(Vec3(0.6f, -1.0f, 0.7f)));
    auto& sunLight = sun.AddComponent<engine::Light>();
    sunLight.type = engine::LightType::Directional;
    sunLight.color = Vec4(1.0f, 0.93f, 0.8f, 1.0f);
    sunLight.intensity = 0.95f;

    Part(world, "Ground", engine::Mesh::Plane(engine::Vec2(40.0f, 60.0f)),
         Surface(Vec4(0.36f, 0.66f, 0.3f, 1)), Vec3(0, 0, 10));
    // The box is 0.02 high and centred at 0.01, so its top lies just above the ground and the two
    // surfaces do not flicker through each other.
    Part(world, "Path", engine::Mesh::Box(Vec3(2.2f, 0.02f, 60.0f)), Surface(Vec4(0.62f, 0.48f, 0.3f, 1)),
         Vec3(0, 0.01f, 10));
    auto& rock = Part(world, "Rock", engine::Mesh::Box(Vec3(1.4f, 1.0f, 1.2f)),
                      Surface(Vec4(0.55f, 0.56f, 0.58f, 1)), Vec3(-3.0f, 0.5f, 2.0f));
    rock.GetTransform().SetRotation(engine::Euler(8.0f, 30.0f, 5.0f));

    auto& pine = world.CreateObject("Pine");
    pine.GetTransform().SetPosition(Vec3(3.4f, 0.0f, 4.0f));
    Part(world, "Trunk", engine::Mesh::Cylinder(0.18f, 0.8f, 8),
         Surface(Vec4(0.45f, 0.3f, 0.18f, 1), engine::Shading::Toon), Vec3(0, 0.4f, 0), &pine);
    // Three cones, narrowing upwards: radius 1.1 at height 1.2, then 0.85 at 1.95, then 0.6 at
    // 2.7. The rise of 0.75 is less than a cone's height of 1.3, so they overlap and leave no gap.
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        Part(world, "Needles", engine::Mesh::Cone(1.1f - 0.25f * f, 1.3f, 8),
             Surface(Vec4(0.16f, 0.45f, 0.25f, 1)), Vec3(0, 1.2f + 0.75f * f, 0), &pine);
    }

    Part(world, "Post", engine::Mesh::Cylinder(0.25f, 1.6f, 10),
         Surface(Vec4(0.6f, 0.42f, 0.25f, 1), engine::Shading::Toon), Vec3(2.2f, 0.8f, -0.5f));
    Part(world, "Stone", engine::Mesh::Sphere(0.6f, 12, 8),
         Surface(Vec4(0.3f, 0.5f, 0.8f, 1), engine::Shading::Toon), Vec3(-1.8f, 0.6f, -1.0f));

    // An empty parent for body and head, so moving it moves the whole figure, shadow included.
    auto& figure = world.CreateObject("Figure");
    figure.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 1.0f));
    figure.AddComponent<engine::BlobShadow>().radius = 0.7f;
    Part(world, "Body", engine::Mesh::Capsule(0.35f, 1.5f, 12),
         Surface(Vec4(0.3f, 0.45f, 0.7f, 1), engine::Shading::Toon), Vec3(0, 0.95f, 0), &figure);
    Part(world, "Head", engine::Mesh::Sphere(0.22f, 10, 6), Surface(Vec4(0.93f, 0.76f, 0.6f, 1)),
         Vec3(0, 1.95f, 0), &figure);

    auto& fire = world.CreateObject("Fire");
    fire.GetTransform().SetPosition(Vec3(1.6f, 0.1f, 1.6f));
    fire.GetTransform().SetRotation(engine::Euler(-90.0f, 0.0f, 0.0f));  // the cone points up
    auto& flames = fire.AddComponent<engine::ParticleSystem>();
    flames.shape = engine::EmitShape::Cone;
    flames.shapeRadius = 0.25f;
    flames.coneAngle = 12.0f;
    flames.rateOverTime = 60.0f;
    flames.startLifetime = 0.8f;
    flames.lifetimeJitter = 0.4f;
    flames.startSpeed = 1.4f;
    flames.startSize = 0.45f;
    flames.sizeAtDeath = 0.2f;
    flames.startColor = Vec4(1.0f, 0.55f, 0.12f, 0.9f);
    // Alpha falls to 0 by the end of a particle's life, so flames fade out and do not pop.
    flames.colorAtDeath = Vec4(0.9f, 0.2f, 0.05f, 0.0f);
    flames.material.blend = engine::BlendMode::Alpha;  // fire over grass stays orange
    // Comes after the settings above so that the first burst is made with them; the 0.4 s
    // simulated next is half the base lifetime, which leaves the burst in mid-flight.
    flames.Emit(30);
    flames.Simulate(0.4f);  // already burning on the first frame
    // A separate object, so the light can sit 0.9 above the fire's base and take no part in its
    // rotation.
    auto& glow = world.CreateObject("FireLight");
    glow.GetTransform().SetPosition(Vec3(1.6f, 1.0f, 1.6f));
    auto& glowLight = glow.AddComponent<engine::Light>();
    glowLight.color = Vec4(1.0f, 0.6f, 0.25f, 1.0f);
    glowLight.intensity = 1.6f;
    glowLight.range = 4.5f;

    auto& bolt = world.CreateObject("Lightning");
    bolt.GetTransform().SetPosition(Vec3(-1.0f, 3.6f, 3.0f));
    auto& line = bolt.AddComponent<engine::LineRenderer>();
    // Points are relative to the object, so the end set below lies at (-2.6, 0.1, 2.5) in the
    // world, just above the ground.
    line.useWorldSpace = false;
    line.SetPosition(1, Vec3(-1.6f, -3.5f, -0.5f));
    line.startWidth = line.endWidth = 0.7f;
    line.material.mainTexture = engine::TextureLibrary::Instance().Get("lightning");
    // Scale and offset of 0.25 select one quarter of the texture's height, from 0.25 to 0.5; the
    // negative x scale mirrors it lengthwise.
    line.material.SetTextureScale(engine::Vec2(-1.0f, 0.25f));
    line.material.SetTextureOffset(engine::Vec2(0.0f, 0.25f));

    // World::Find skips objects whose build scope is still open, so look among the roots.
    engine::SceneObject* pivot = nullptr;
    // Without a "Pivot" the pointer stays null and the spark becomes a root object that hangs
    // still. If several roots bear the name, the last one is used.
    for (engine::SceneObject* root : world.Roots()) {
        if (root->Name() == "Pivot") pivot = root;
    }
    auto& spark = world.CreateObject("Spark", pivot);
    // Set off from the pivot's centre, so that the pivot's spin sweeps the spark round and draws
    // out its trail.
    spark.GetTransform().SetLocalPosition(Vec3(0.0f, 2.6f, 2.4f));
    engine::Material sparkMaterial = Surface(Vec4(1.0f, 0.9f, 0.5f, 1.0f), engine::Shading::Unlit);
    spark.AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(0.12f, 8, 6), sparkMaterial);
    auto& trail = spark.AddComponent<engine::TrailRenderer>();
    trail.time = 0.6f;
    trail.startWidth = 0.25f;
    trail.startColor = Vec4(1.0f, 0.85f, 0.4f, 1.0f);
    // The trail's far end has alpha 0, so it thins into nothing instead of ending in a hard edge.
    trail.endColor = Vec4(1.0f, 0.3f, 0.1f, 0.0f);
}

}  // namespace app
