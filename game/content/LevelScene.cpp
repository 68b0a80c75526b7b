/*
 * Fills a world with the objects of a battle: controller, hero, camera, sun, touch controls and
 * UI. BuildLevelScene is the entry point and runs the steps in turn. The hero is instantiated from
 * its template before the camera is made, because the camera's follow component needs the hero's
 * transform as its target.
 */
#include "game/content/LevelScene.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/Light.h"
#include "game/battle/GameControl.h"
#include "game/content/BattleSounds.h"
#include "game/content/Layers.h"
#include "game/content/TouchControls.h"
#include "game/frontend/BattleUiContent.h"

namespace game {
namespace {

void AddController(engine::World& world) {
    engine::SceneObject& object = world.CreateObject("GameControl");
    auto& surface = object.AddComponent<engine::NavSurface>();
    // These fields take bit masks, not layer numbers: kWalkable is 8, so its mask is 1 << 8 = 256.
    surface.walkableLayers = layers::kWalkableMask;
    surface.obstacleLayers = layers::kObstacleMask;
    auto& music = object.AddComponent<engine::SoundPlayer>();
    music.clip = BattleSounds::Get().music;
    music.loop = true;
    music.playOnAwake = true;
    music.volume = 0.6f;
    auto& control = object.AddComponent<GameControl>();
    BattleSounds::Get().AssignTo(control);
}

void AddCameraAndSun(engine::World& world, engine::SceneObject& hero) {
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>();
    auto& follow = camera.AddComponent<engine::CameraFollow>();
    follow.target = engine::Ref<engine::Transform>(hero.GetTransform());
    // With the hero at the origin the eye sits at (0, 7, -8) and aims at (0, 1, 2): 6 m down over
    // 10 m forward, about 31 degrees below level.
    follow.offset = {0.0f, 7.0f, -8.0f};
    follow.lookOffset = {0.0f, 1.0f, 2.0f};
    follow.smoothTime = 0.15f;

    // A warm key light from the upper left, behind the camera.
    engine::SceneObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetRotation(engine::Euler(50.0f, 30.0f, 0.0f));
    auto& light = sun.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = {1.0f, 0.95f, 0.85f, 1.0f};
    light.intensity = 1.0f;
}

}  // namespace

void BuildLevelScene(engine::World& world) {
    AddController(world);
    engine::SceneObject& hero = world.Instantiate(world.Templates().Get("Hero"), engine::kVecZero, engine::kQuatIdentity);
    AddCameraAndSun(world, hero);
    BuildTouchControls(world);
    AddBattleUi(world);
}

}  // namespace game
