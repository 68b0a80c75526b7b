#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/InstanceId.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

namespace engine {
class Collider;
class SceneObject;
class UiText;
class World;
}  // namespace engine

namespace app {

// What the bot has found in the scene, kept while the scene's objects stay as they are
// (World::LookupVersion): a person knows where the panels and the enemies are without
// searching the screen again every frame. The answers are those of the world's own lookups;
// what changes within an object (its pose, an active flag, a collider switched off) is read as
// it is on every call.
class BotSight {
public:
    explicit BotSight(engine::World& world) : world_(world) {}

    // World::FindWithTag, World::FindAllWithTag and World::Find, remembered.
    engine::SceneObject* WithTag(std::string_view tag);
    const std::vector<engine::SceneObject*>& AllWithTag(std::string_view tag);
    engine::SceneObject* Find(std::string_view path);
    // On its feet: some solid collider of its body still takes blows. A fallen enemy's body
    // goes limp (its colliders switch off) as it drops, which a player sees.
    bool Standing(engine::SceneObject& enemy);
    // Takes in this frame's picture: where the main camera stands and what it shows. OnScreen
    // reads it until the next call (the camera does not move while the bot looks).
    void TakePicture();
    // In the picture: the point lies inside the main camera's view, nearer than its far clip and
    // short of where the fog hides everything. Nothing is in the picture without a camera.
    bool OnScreen(const engine::Vec3& point) const;
    // A number the screen shows: the text at that path as a whole number, 0 when the text or any
    // of its parents is hidden or it reads no number.
    int ShownNumber(std::string_view path);

private:
    // Forgets everything once the scene's objects have changed.
    void Refresh();

    engine::World& world_;
    std::uint64_t version_ = 0;
    bool fresh_ = false;
    // Few keys each (a handful of tags and panel paths): a list is the quickest to search.
    std::vector<std::pair<std::string, std::vector<engine::SceneObject*>>> tagged_;
    std::vector<std::pair<std::string, engine::SceneObject*>> found_;
    // The scene's roots (World::Roots), taken at the first Find after a change.
    std::vector<engine::SceneObject*> roots_;
    bool rootsTaken_ = false;
    std::vector<std::pair<std::string, const engine::UiText*>> texts_;
    std::unordered_map<engine::InstanceId, std::vector<engine::Collider*>> bodies_;
    struct Picture {
        engine::Camera::ScreenProjection projection;
        float nearest = 0.0f;
        float farthest = 0.0f;
    };
    std::optional<Picture> picture_;  // none without a camera
};

}  // namespace app
